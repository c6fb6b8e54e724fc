import "./Spinner.css";
import { cx } from "./cx";

export interface SpinnerProps {
  size?: "sm" | "md" | "lg";
  /** When given, the spinner is a polite status with this name; without it, it is decoration. */
  label?: string;
  className?: string;
}

export function Spinner({ size = "md", label, className }: SpinnerProps) {
  const classes = cx("ui-spinner", `ui-spinner--${size}`, className);
  if (label) return <span className={classes} role="status" aria-label={label} />;
  return <span className={classes} aria-hidden="true" />;
}
