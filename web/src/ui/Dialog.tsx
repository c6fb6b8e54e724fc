// Dialogs and side sheets on Radix Dialog: focus moves in and stays in, Escape and a click outside close (unless
// the layer is busy), and focus returns to what had it. Radix runs them non-modal and the page's one dialog-focus
// manager keeps Tab inside the top dialog: its cycle includes the save confirmation card, which a Radix focus
// trap would take focus back from and a Radix modal would make unclickable.
import * as RadixDialog from "@radix-ui/react-dialog";
import { useEffect, useRef, useState, type ReactElement, type ReactNode, type RefObject } from "react";
import { copy } from "../copy";
import { IconButton } from "./Button";
import { cx } from "./cx";
import "./Dialog.css";
import { focusOrigin, holdDialogFocus } from "./dialog-focus";
import { focusHome, isShown } from "./focus-home";
import { Icon } from "./Icon";
import "./style-nonce";

// Clicks on the save confirmation card neither close nor pass through the layer.
const KEEPS_LAYER_OPEN = ".save-feedback__card";

function keepsLayerOpen(target: EventTarget | null): boolean {
  return target instanceof Element && target.closest(KEEPS_LAYER_OPEN) !== null;
}

interface LayerProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** Every dialog has a title; `titleHidden` keeps it for assistive technology only. */
  title: ReactNode;
  titleHidden?: boolean;
  description?: ReactNode;
  children?: ReactNode;
  /** Actions row at the bottom (primary action last). */
  footer?: ReactNode;
  /** False while something must finish: Escape, outside clicks and the close button do nothing. */
  dismissible?: boolean;
  /** The element that opens it (rendered in place); focus returns to it. Optional when opened otherwise. */
  trigger?: ReactElement;
  /** Where focus goes on open; the first focusable element otherwise. */
  initialFocus?: RefObject<HTMLElement | null>;
  className?: string;
  /** "alertdialog" for a confirmation that interrupts. */
  role?: "dialog" | "alertdialog";
}

export interface DialogProps extends LayerProps {
  size?: "sm" | "md" | "lg";
}

export interface SheetProps extends LayerProps {
  side?: "right" | "left" | "bottom";
  size?: "sm" | "md" | "lg";
}

function Layer({
  open,
  onOpenChange,
  title,
  titleHidden = false,
  description,
  children,
  footer,
  dismissible = true,
  trigger,
  initialFocus,
  className,
  role = "dialog",
  contentClass,
  bodyClass,
}: LayerProps & { contentClass: string; bodyClass: string }) {
  // What had focus when the layer opened: a layer opened by a shortcut, a menu item or the controller has no
  // trigger of its own, and focus must still go back where the person was.
  const returnTo = useRef<HTMLElement | null>(null);
  const content = useRef<HTMLDivElement | null>(null);
  // Pages hold many closed layers: the content is built the first time one opens, then kept for its closing.
  const [opened, setOpened] = useState(open);
  if (open && !opened) setOpened(true);
  const change = (next: boolean) => {
    if (!next && !dismissible) return;
    onOpenChange(next);
  };
  useEffect(() => {
    if (!open || typeof document === "undefined") return;
    return holdDialogFocus(document);
  }, [open]);
  return (
    <RadixDialog.Root open={open} onOpenChange={change} modal={false}>
      {trigger ? <RadixDialog.Trigger asChild>{trigger}</RadixDialog.Trigger> : null}
      {opened ? (
        <RadixDialog.Portal>
          {/* Radix draws no overlay for a non-modal dialog: this one dims the page and takes its clicks. */}
          <div className="ui-overlay" aria-hidden="true" />
          <RadixDialog.Content
            ref={content}
            className={cx(contentClass, className)}
            role={role}
            // Without a description the dialog is described by nothing rather than by a missing element.
            {...(description ? {} : { "aria-describedby": undefined })}
            onOpenAutoFocus={(event) => {
              const active = focusOrigin(document.activeElement);
              returnTo.current = active instanceof HTMLElement && active !== document.body ? active : null;
              const target = initialFocus?.current;
              if (target) {
                event.preventDefault();
                target.focus();
              }
            }}
            onCloseAutoFocus={(event) => {
              const target = returnTo.current;
              returnTo.current = null;
              // A layer opened while this one was closing holds the focus now: taking it back would leave that
              // layer without it, under a tooltip that then takes its Escape.
              const active = typeof document === "undefined" ? null : document.activeElement;
              const holder = active instanceof Element ? active.closest('[role="dialog"], [role="alertdialog"]') : null;
              if (holder && holder !== content.current) {
                event.preventDefault();
                return;
              }
              if (target && isShown(target)) {
                event.preventDefault();
                target.focus();
              } else if (!trigger) {
                // Opened by a key or by the controller, or what opened it has gone (a place left): focus goes to
                // the place the person is in, never to the page body. A trigger of its own takes it otherwise.
                event.preventDefault();
                focusHome(document);
              }
            }}
            onEscapeKeyDown={(event) => {
              if (!dismissible) event.preventDefault();
            }}
            onPointerDownOutside={(event) => {
              if (!dismissible || keepsLayerOpen(event.target)) event.preventDefault();
            }}
            onFocusOutside={(event) => {
              // Focus leaves only for the save card (the focus manager's Tab cycle); it never closes the layer.
              event.preventDefault();
            }}
            onInteractOutside={(event) => {
              if (!dismissible || keepsLayerOpen(event.target)) event.preventDefault();
            }}
          >
            {/* Plain boxes: a header or footer inside a dialog would be the page's banner and content info. */}
            <div className="ui-layer__header">
              <div className="ui-layer__heading">
                <RadixDialog.Title className={cx("ui-layer__title", titleHidden && "ui-visually-hidden")}>
                  {title}
                </RadixDialog.Title>
                {description ? (
                  <RadixDialog.Description className="ui-layer__description">{description}</RadixDialog.Description>
                ) : null}
              </div>
              {dismissible ? (
                <RadixDialog.Close asChild>
                  <IconButton
                    className="ui-layer__close"
                    label={copy.ui.close}
                    icon={<Icon name="close" />}
                    tooltip={false}
                  />
                </RadixDialog.Close>
              ) : null}
            </div>
            <div className={bodyClass}>{children}</div>
            {footer ? <div className="ui-layer__footer">{footer}</div> : null}
          </RadixDialog.Content>
        </RadixDialog.Portal>
      ) : null}
    </RadixDialog.Root>
  );
}

export function Dialog({ size = "md", ...props }: DialogProps) {
  return (
    <Layer {...props} contentClass={cx("ui-dialog", `ui-dialog--${size}`)} bodyClass="ui-layer__body ui-dialog__body" />
  );
}

export function Sheet({ side = "right", size = "md", ...props }: SheetProps) {
  return (
    <Layer
      {...props}
      contentClass={cx("ui-sheet", `ui-sheet--${side}`, `ui-sheet--${size}`)}
      bodyClass="ui-layer__body ui-sheet__body"
    />
  );
}

/** For a dialog's own buttons that close it (Cancel): `<DialogClose asChild><Button>…</Button></DialogClose>`. */
export const DialogClose = RadixDialog.Close;
