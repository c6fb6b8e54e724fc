// A small non-modal panel tied to a trigger (details, a quick form). Escape or a click outside closes it.
import * as RadixPopover from "@radix-ui/react-popover";
import { useId, type ReactElement, type ReactNode } from "react";
import { cx } from "./cx";
import "./Menu.css";
import "./style-nonce";

export interface PopoverProps {
  trigger: ReactElement;
  children: ReactNode;
  /** A visible heading that names the panel; else give `label`. */
  title?: ReactNode;
  label?: string;
  side?: "top" | "right" | "bottom" | "left";
  align?: "start" | "center" | "end";
  open?: boolean;
  onOpenChange?: (open: boolean) => void;
  /** Keeps focus inside and the page behind still (a small form); default false. */
  modal?: boolean;
  className?: string;
}

export function Popover({
  trigger,
  children,
  title,
  label,
  side = "bottom",
  align = "start",
  open,
  onOpenChange,
  modal = false,
  className,
}: PopoverProps) {
  const titleId = useId();
  return (
    <RadixPopover.Root open={open} onOpenChange={onOpenChange} modal={modal}>
      <RadixPopover.Trigger asChild>{trigger}</RadixPopover.Trigger>
      <RadixPopover.Portal>
        <RadixPopover.Content
          className={cx("ui-popover", className)}
          side={side}
          align={align}
          sideOffset={6}
          collisionPadding={8}
          aria-label={title ? undefined : label}
          aria-labelledby={title ? titleId : undefined}
        >
          {title ? (
            <div className="ui-popover__title" id={titleId}>
              {title}
            </div>
          ) : null}
          {children}
        </RadixPopover.Content>
      </RadixPopover.Portal>
    </RadixPopover.Root>
  );
}
