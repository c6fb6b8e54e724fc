// The device's notification preferences as stored in the record, read with their defaults.
import { isRecord } from "@orvanet/shared";

/** Whether the device shows notifications, and whether they show what was written. */
export interface NotificationPreferences {
  enabled: boolean;
  previews: boolean;
}

export const defaultNotificationPreferences: NotificationPreferences = Object.freeze({
  enabled: true,
  previews: false,
});

/** The stored pair with its defaults: enabled unless exactly false, previews only when exactly true. */
export function notificationPreferences(stored?: unknown): NotificationPreferences {
  const value = isRecord(stored) ? stored : {};
  return { enabled: value.enabled !== false, previews: value.previews === true };
}
