// The short due label of a row or an item page. Only a deadline a person chose faces anyone: an inferred date
// keeps nothing unbounded and says nothing.
import { actualDueAt, daysLate, isDueToday, isOverdue, type Item } from "@orvanet/shared";
import { copy, getLanguage } from "../../copy";

export interface DueLabel {
  text: string;
  tone: "danger" | "warning" | "neutral";
  overdue: boolean;
}

const formats = new Map<string, Intl.DateTimeFormat>();

/** The deadline's day in the company's zone, in the screen language ("Fri 3 Oct"). */
export function shortDay(iso: string, timezone: string, language: string = getLanguage()): string {
  const key = `${language}|${timezone}`;
  let format = formats.get(key);
  if (!format) {
    try {
      format = new Intl.DateTimeFormat(language, {
        timeZone: timezone,
        weekday: "short",
        day: "numeric",
        month: "short",
      });
    } catch {
      format = new Intl.DateTimeFormat(language, { weekday: "short", day: "numeric", month: "short" });
    }
    formats.set(key, format);
  }
  return format.format(new Date(iso));
}

/** Overdue (how late), due today, or due on a day; null without a deadline a person chose, or once it is done. */
export function dueLabel(item: Item, now: string, timezone: string): DueLabel | null {
  if (item.state === "done") return null;
  const deadline = actualDueAt(item);
  if (deadline === null) return null;
  if (isOverdue(item, now)) return { text: copy.work.overdue(daysLate(item, now)), tone: "danger", overdue: true };
  if (isDueToday(item, now, timezone)) return { text: copy.work.dueToday, tone: "warning", overdue: false };
  return { text: copy.work.dueOn(shortDay(deadline, timezone)), tone: "neutral", overdue: false };
}
