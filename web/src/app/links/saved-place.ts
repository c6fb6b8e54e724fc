// The place, the selected talk and the open item saved for this tab ("orvanet.place.v1"), read once at mount.
import { isRecord } from "@orvanet/shared";
import type { Session } from "../../core/api";
import { isPlace, type Place } from "../../screens/frame/navigation";

export const PLACE_KEY = "orvanet.place.v1";

export interface SavedPlace {
  nav: Place;
  talk: string | null;
  item: string | null;
}

/** The place this tab saved for this person, or null (another person's, malformed or unreadable). */
export function restoredPlace(storage: Storage | null, session: Session | null): SavedPlace | null {
  if (!session) return null;
  try {
    const text = storage?.getItem(PLACE_KEY) ?? null;
    if (text === null) return null;
    const value: unknown = JSON.parse(text);
    if (!isRecord(value)) return null;
    // Person ids are only unique within a company: both must match.
    if (value.person !== session.personId || value.company !== session.companyId) return null;
    return {
      nav: isPlace(value.nav) ? value.nav : "queue",
      talk: typeof value.talk === "string" ? value.talk : null,
      item: typeof value.item === "string" ? value.item : null,
    };
  } catch {
    return null;
  }
}
