export * from "./notification-batches";
export * from "./notification-preferences";
export * from "./pass";

// ---- the controller's hook (effect 42); the notification pass is wired here ----
import type { Controller } from "../controller";

/** 42. Items, notices, receipts, hydration, zone, session, clock and focus hours: the notification pass. */
export function useNotificationPass(_c: Controller): void {}
