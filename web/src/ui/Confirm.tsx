// A question before an action that cannot be taken back (delete, leave, revoke). The confirm button waits for
// the action: the dialog closes when it succeeds and shows its refusal when it fails.
import { useEffect, useState, type ReactElement, type ReactNode } from "react";
import { copy } from "../copy";
import { Button } from "./Button";
import { Dialog, DialogClose } from "./Dialog";
import { Notice } from "./Notice";

export interface ConfirmDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  title: ReactNode;
  description?: ReactNode;
  children?: ReactNode;
  confirmLabel: string;
  /** Defaults to "Cancel" in the current language. */
  cancelLabel?: string;
  /** A red confirm button for destructive actions. */
  danger?: boolean;
  /** Resolving closes the dialog; a rejection's message is shown in it. */
  onConfirm: () => void | Promise<unknown>;
  trigger?: ReactElement;
}

function reason(error: unknown): string {
  if (error instanceof Error && error.message) return error.message;
  if (typeof error === "string" && error) return error;
  return copy.ui.failed;
}

export function ConfirmDialog({
  open,
  onOpenChange,
  title,
  description,
  children,
  confirmLabel,
  cancelLabel,
  danger = false,
  onConfirm,
  trigger,
}: ConfirmDialogProps) {
  const [busy, setBusy] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  useEffect(() => {
    if (open) setFailure(null);
  }, [open]);
  const confirm = async () => {
    setBusy(true);
    setFailure(null);
    try {
      await onConfirm();
      onOpenChange(false);
    } catch (error) {
      setFailure(reason(error));
    } finally {
      setBusy(false);
    }
  };
  return (
    <Dialog
      open={open}
      onOpenChange={onOpenChange}
      title={title}
      description={description}
      size="sm"
      role="alertdialog"
      dismissible={!busy}
      trigger={trigger}
      footer={
        <>
          <DialogClose asChild>
            <Button disabled={busy}>{cancelLabel ?? copy.ui.cancel}</Button>
          </DialogClose>
          <Button variant={danger ? "danger" : "primary"} loading={busy} onClick={() => void confirm()}>
            {confirmLabel}
          </Button>
        </>
      }
    >
      {children}
      {failure ? <Notice tone="error">{failure}</Notice> : null}
    </Dialog>
  );
}
