// Small display pieces: empty states, badges and counts, keys, progress lines.
import { useLayoutEffect, useRef, type ReactNode } from "react";
import { copy } from "../copy";
import { cx } from "./cx";
import "./Display.css";

export interface EmptyStateProps {
  title: ReactNode;
  description?: ReactNode;
  /** An Icon or a small picture above the title. */
  icon?: ReactNode;
  actions?: ReactNode;
  /** Less padding, for a panel or a list inside a page. */
  compact?: boolean;
  /** The heading level of the title (default 2). */
  level?: 2 | 3 | 4;
  className?: string;
}

export function EmptyState({
  title,
  description,
  icon,
  actions,
  compact = false,
  level = 2,
  className,
}: EmptyStateProps) {
  const Heading = `h${level}` as "h2" | "h3" | "h4";
  return (
    <div className={cx("ui-empty", compact && "ui-empty--compact", className)}>
      {icon ? <div className="ui-empty__icon">{icon}</div> : null}
      <Heading className="ui-empty__title">{title}</Heading>
      {description ? <p className="ui-empty__description">{description}</p> : null}
      {actions ? <div className="ui-empty__actions">{actions}</div> : null}
    </div>
  );
}

export type BadgeTone = "neutral" | "accent" | "success" | "warning" | "danger" | "info";

export interface BadgeProps {
  children: ReactNode;
  tone?: BadgeTone;
  /** A filled, stronger look (Urgent). */
  strong?: boolean;
  className?: string;
}

export function Badge({ children, tone = "neutral", strong = false, className }: BadgeProps) {
  return (
    <span className={cx("ui-badge", `ui-badge--${tone}`, strong && "ui-badge--strong", className)}>{children}</span>
  );
}

export interface CountProps {
  value: number;
  /** Above this the count reads "max+" (default 99). */
  max?: number;
  /** The accessible text, e.g. "3 new"; without it the number is read as it is. */
  label?: string;
  tone?: "neutral" | "accent" | "danger";
  className?: string;
}

export function countText(value: number, max = 99): string {
  const n = Math.max(0, Math.floor(value));
  return n > max ? `${max}+` : String(n);
}

export function Count({ value, max = 99, label, tone = "neutral", className }: CountProps) {
  const text = countText(value, max);
  return (
    <span className={cx("ui-count", `ui-count--${tone}`, className)}>
      <span aria-hidden={label ? true : undefined}>{text}</span>
      {label ? <span className="ui-visually-hidden">{label}</span> : null}
    </span>
  );
}

export function Kbd({ children, className }: { children: ReactNode; className?: string }) {
  return <kbd className={cx("ui-kbd", className)}>{children}</kbd>;
}

/** A key combination: <KeyCombo keys={["Ctrl", "K"]} />. */
export function KeyCombo({ keys, className }: { keys: string[]; className?: string }) {
  return (
    <span className={cx("ui-keycombo", className)}>
      {keys.map((key, index) => (
        <Kbd key={`${key}-${index}`}>{key}</Kbd>
      ))}
    </span>
  );
}

export interface ProgressLineProps {
  /** The accessible name (also what is announced). */
  label?: string;
  /** 0 to `max`; without it the line is indeterminate. */
  value?: number;
  max?: number;
  /** Puts the label in a polite status region as well (default true). */
  announce?: boolean;
  /** Shows the label above the line. */
  showLabel?: boolean;
  className?: string;
}

export function ProgressLine({
  label,
  value,
  max = 100,
  announce = true,
  showLabel = false,
  className,
}: ProgressLineProps) {
  const fill = useRef<HTMLSpanElement | null>(null);
  const determinate = typeof value === "number" && Number.isFinite(value);
  const fraction = determinate ? Math.min(1, Math.max(0, value / (max > 0 ? max : 100))) : 0;
  const name = label ?? copy.ui.working;
  useLayoutEffect(() => {
    // Through the style object: the page's policy forbids style attributes.
    if (fill.current) fill.current.style.setProperty("--progress", String(fraction));
  }, [fraction]);
  return (
    <div className={cx("ui-progress", className)}>
      {showLabel ? (
        <div className="ui-progress__label" aria-hidden="true">
          {name}
        </div>
      ) : null}
      <div
        className={cx(
          "ui-progress__track",
          determinate ? "ui-progress__track--determinate" : "ui-progress__track--indeterminate",
        )}
        role="progressbar"
        aria-label={name}
        aria-valuemin={determinate ? 0 : undefined}
        aria-valuemax={determinate ? max : undefined}
        aria-valuenow={determinate ? Math.round(fraction * max) : undefined}
      >
        <span className="ui-progress__fill" ref={fill} />
      </div>
      {announce ? (
        <span className="ui-visually-hidden" role="status">
          {name}
        </span>
      ) : null}
    </div>
  );
}
