// An inline message. Errors are alerts (read out at once); the other tones are polite status messages.
import type { ReactNode } from "react";
import { copy } from "../copy";
import { IconButton } from "./Button";
import { cx } from "./cx";
import { Icon, type IconName } from "./Icon";
import "./Notice.css";

export type NoticeTone = "info" | "success" | "warning" | "error";

export interface NoticeProps {
  tone?: NoticeTone;
  title?: ReactNode;
  children?: ReactNode;
  /** Buttons after the text (Try again, Undo). */
  actions?: ReactNode;
  /** Shows a Dismiss button. */
  onDismiss?: () => void;
  /** False for a notice that is part of the page from the start and need not be announced. */
  live?: boolean;
  className?: string;
}

const ICONS: Record<NoticeTone, IconName> = { info: "info", success: "success", warning: "warning", error: "error" };

export function noticeRole(tone: NoticeTone): "alert" | "status" {
  return tone === "error" ? "alert" : "status";
}

export function Notice({ tone = "info", title, children, actions, onDismiss, live = true, className }: NoticeProps) {
  const role = live ? noticeRole(tone) : undefined;
  return (
    <div
      className={cx("ui-notice", `ui-notice--${tone}`, className)}
      role={role}
      aria-live={role === "status" ? "polite" : undefined}
    >
      <Icon name={ICONS[tone]} className="ui-notice__icon" />
      <div className="ui-notice__content">
        {title ? <p className="ui-notice__title">{title}</p> : null}
        {children ? <div className="ui-notice__text">{children}</div> : null}
        {actions ? <div className="ui-notice__actions">{actions}</div> : null}
      </div>
      {onDismiss ? (
        <IconButton
          className="ui-notice__dismiss"
          size="sm"
          label={copy.ui.dismiss}
          icon={<Icon name="close" size={14} />}
          onClick={onDismiss}
          tooltip={false}
        />
      ) : null}
    </div>
  );
}
