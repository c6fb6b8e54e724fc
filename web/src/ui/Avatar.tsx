// A person's picture, or their initials on a colour picked from their name, with an optional presence dot.
// Pure: the caller decides which picture to show (device photo, cached service picture, none).
import { useEffect, useState } from "react";
import { copy } from "../copy";
import { cx } from "./cx";
import "./Avatar.css";

export type AvatarSize = "xs" | "sm" | "md" | "lg" | "xl";
export type Presence = "active" | "away";

export interface AvatarProps {
  name: string;
  /** A picture address (data:, blob: or the page's own); a picture that fails to load falls back to initials. */
  src?: string | null;
  size?: AvatarSize;
  presence?: Presence | null;
  /** When the name is already shown beside it: the avatar is then hidden from assistive technology. */
  decorative?: boolean;
  /** Square with rounded corners (a company logo) instead of a circle. */
  square?: boolean;
  className?: string;
}

function isSpace(ch: string): boolean {
  return /\s/u.test(ch);
}

/** Up to two letters: the first of the first and of the last word ("Ana María López" → "AL"). */
export function initials(name: string): string {
  const words = name
    .trim()
    .split(/[\s\-_.@]+/u)
    .filter((w) => w !== "" && !isSpace(w));
  const first = (word: string | undefined) => {
    if (!word) return "";
    const ch = Array.from(word).find((c) => /[\p{L}\p{N}]/u.test(c));
    return ch ? ch.toLocaleUpperCase() : "";
  };
  if (words.length === 0) return "?";
  const text = words.length === 1 ? first(words[0]) : first(words[0]) + first(words[words.length - 1]);
  return text || "?";
}

/** One of six tints, the same for the same name on every device. */
export function avatarTint(name: string): number {
  let hash = 0;
  for (let i = 0; i < name.length; i += 1) hash = (hash * 31 + name.charCodeAt(i)) >>> 0;
  return (hash % 6) + 1;
}

export function Avatar({
  name,
  src,
  size = "md",
  presence,
  decorative = false,
  square = false,
  className,
}: AvatarProps) {
  const [failed, setFailed] = useState(false);
  useEffect(() => setFailed(false), [src]);
  const picture = src && !failed ? src : null;
  const presenceLabel =
    presence === "active" ? copy.people.activeNow : presence === "away" ? copy.people.away : undefined;
  const label = presenceLabel ? `${name} (${presenceLabel})` : name;
  return (
    <span
      className={cx(
        "ui-avatar",
        `ui-avatar--${size}`,
        square && "ui-avatar--square",
        !picture && `ui-avatar--tint-${avatarTint(name)}`,
        className,
      )}
      role={decorative ? undefined : "img"}
      aria-label={decorative ? undefined : label}
      aria-hidden={decorative ? true : undefined}
    >
      {picture ? (
        <img className="ui-avatar__image" src={picture} alt="" onError={() => setFailed(true)} draggable={false} />
      ) : (
        <span className="ui-avatar__initials" aria-hidden="true">
          {initials(name)}
        </span>
      )}
      {presence ? (
        <span
          className={cx("ui-avatar__presence", `ui-avatar__presence--${presence}`)}
          title={presenceLabel}
          aria-hidden="true"
        />
      ) : null}
    </span>
  );
}
