export * from "./notification-batches";
export * from "./notification-preferences";
export * from "./pass";

// ---- the controller's hook (effect 42); the notification pass is wired here ----
import { useEffect, useRef } from "react";
import { copy } from "../../copy";
import type { Controller } from "../controller";
import { createNotificationPass as makePass, type NotificationPass } from "./pass";

/** 42. Items, notices, receipts, hydration, zone, session, clock and focus hours: the notification pass. */
export function useNotificationPass(c: Controller): void {
  const pass = useRef<NotificationPass | null>(null);
  pass.current ??= makePass({
    store: c.store,
    notify: (title, body, latest, urgent) => c.deps.platform.notify(title, body, latest, undefined, { urgent }),
    showNotice: (text) => c.setNotice(text),
    clock: c.deps.clock,
  });
  const { items, notifications, notificationAccount, notificationReceipts, hydrated, timezone, settings, companyName } =
    c.state;
  const zone = settings?.timezone ?? timezone;
  const companyId = c.session?.companyId;
  const personId = c.session?.personId;
  const prefix = c.severalCompanies ? (companyName ?? copy.shell.yourCompany) : null;
  useEffect(() => {
    if (!companyId || !personId || !hydrated) return;
    // The pass reads the device's clock itself; the controller's 30 s clock only makes it look again (focus hours).
    void pass.current!.run({ companyId, personId, focusHours: c.focusHours, timezone: zone, companyPrefix: prefix });
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [
    items,
    notifications,
    notificationAccount,
    notificationReceipts,
    hydrated,
    zone,
    companyId,
    personId,
    c.now,
    c.focusHours,
    prefix,
  ]);
  useEffect(() => () => pass.current?.stop(), []);
}
