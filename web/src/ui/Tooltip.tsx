// A short text shown on hover and keyboard focus. The trigger keeps its own accessible name; the tooltip only
// repeats or explains it.
import * as RadixTooltip from "@radix-ui/react-tooltip";
import { useState, type FocusEvent, type ReactElement, type ReactNode } from "react";
import "./Tooltip.css";

export interface TooltipProps {
  content: ReactNode;
  /** One focusable element (a button, a link). */
  children: ReactElement;
  side?: "top" | "right" | "bottom" | "left";
  align?: "start" | "center" | "end";
  /** Milliseconds before it shows on hover (default 500). */
  delay?: number;
}

// Focus that a pointer's action gave back (a drawer or menu closed by a click returns it to its button) is not
// the keyboard's: the tooltip would otherwise lie over the place the person just chose.
function keyboardFocusOnly(event: FocusEvent<HTMLElement>): void {
  let visible = true;
  try {
    visible = event.currentTarget.matches(":focus-visible");
  } catch {
    // An engine that cannot tell shows the tooltip, as on any focus.
  }
  if (!visible) event.preventDefault();
}

export function Tooltip({ content, children, side = "top", align = "center", delay = 500 }: TooltipProps) {
  // Built the first time it shows: a page has many buttons whose tooltip nobody asks for.
  const [opened, setOpened] = useState(false);
  return (
    <RadixTooltip.Provider delayDuration={delay} skipDelayDuration={300}>
      <RadixTooltip.Root onOpenChange={(open) => open && setOpened(true)}>
        <RadixTooltip.Trigger asChild onFocus={keyboardFocusOnly}>
          {children}
        </RadixTooltip.Trigger>
        {opened ? (
          <RadixTooltip.Portal>
            {/* What shows is for the eye: assistive technology reads the tooltip through its trigger's
                description, so the floating copy stays out of the page's landmarks. */}
            <RadixTooltip.Content
              className="ui-tooltip"
              side={side}
              align={align}
              sideOffset={6}
              collisionPadding={8}
              aria-hidden="true"
            >
              {content}
            </RadixTooltip.Content>
          </RadixTooltip.Portal>
        ) : null}
      </RadixTooltip.Root>
    </RadixTooltip.Provider>
  );
}
