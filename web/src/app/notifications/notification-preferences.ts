// What a notification says, and the device's notification preferences.
import { cutToUnits } from "@orvanet/shared";
import type { Item } from "@orvanet/shared";
import { copy } from "../../copy";
import type { NotificationPreferences } from "../../core/state";
import type { BatchCounts } from "./notification-batches";

export type { NotificationPreferences } from "../../core/state";

export const PREVIEW_UNITS = 180;

export { defaultNotificationPreferences, notificationPreferences } from "../../core/records/notification-preferences";

export interface NotificationText {
  title: string;
  body: string;
}

/** The counts in words, or null when all are 0. */
export function summariseCounts(counts: BatchCounts): string | null {
  const phrases: string[] = [];
  if (counts.arrived > 0) phrases.push(copy.core.notifyArrived(counts.arrived));
  if (counts.completed > 0) phrases.push(copy.core.notifyCompleted(counts.completed));
  if (counts.replies > 0) phrases.push(copy.core.notifyReplies(counts.replies));
  if (counts.mentions > 0) phrases.push(copy.core.notifyMentions(counts.mentions));
  if (counts.handed > 0) phrases.push(copy.core.notifyHanded(counts.handed));
  return phrases.length === 0 ? null : `${phrases.join(", ")}.`;
}

/** The title and body of one batch, or null when nothing is to be shown. */
export function notificationContent(
  items: readonly Pick<Item, "body" | "visibility">[],
  urgent: boolean,
  preferences: NotificationPreferences,
  counts?: BatchCounts | null,
): NotificationText | null {
  if (!preferences.enabled || items.length === 0) return null;
  const title = urgent ? copy.core.notifyTitleUrgent : copy.core.notifyTitle;
  const only = items.length === 1 ? items[0]! : null;
  if (preferences.previews && only && only.visibility !== "private") {
    return { title, body: cutToUnits(only.body, PREVIEW_UNITS) };
  }
  const words = counts ? summariseCounts(counts) : null;
  return { title, body: words ?? copy.core.notifyWaiting(items.length) };
}
