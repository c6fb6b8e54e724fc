// The sidebar's list of places: each a button that says which one is current, with an optional count.
import type { ReactNode } from "react";
import { cx } from "./cx";
import { Count } from "./Display";
import "./Nav.css";

export interface NavSectionProps {
  /** A small heading over the group (visible). */
  title?: ReactNode;
  children: ReactNode;
  className?: string;
}

export function NavSection({ title, children, className }: NavSectionProps) {
  return (
    <div className={cx("ui-nav", className)}>
      {title ? <div className="ui-nav__title">{title}</div> : null}
      <ul className="ui-nav__list">{children}</ul>
    </div>
  );
}

export interface NavItemProps {
  label: ReactNode;
  icon?: ReactNode;
  /** A number after the label (waiting items); 0 shows nothing. */
  count?: number;
  /** The count's accessible text, e.g. "3 new". */
  countLabel?: string;
  /** An accent count (new things) instead of a quiet one. */
  countTone?: "neutral" | "accent" | "danger";
  current?: boolean;
  onClick: () => void;
  disabled?: boolean;
  className?: string;
}

export function NavItem({
  label,
  icon,
  count,
  countLabel,
  countTone = "neutral",
  current = false,
  onClick,
  disabled,
  className,
}: NavItemProps) {
  return (
    <li className="ui-nav__entry">
      <button
        type="button"
        className={cx("ui-nav-item", current && "ui-nav-item--current", className)}
        aria-current={current ? "page" : undefined}
        onClick={onClick}
        disabled={disabled}
      >
        {icon ? <span className="ui-nav-item__icon">{icon}</span> : null}
        <span className="ui-nav-item__label">{label}</span>
        {count ? <Count value={count} label={countLabel} tone={countTone} className="ui-nav-item__count" /> : null}
      </button>
    </li>
  );
}
