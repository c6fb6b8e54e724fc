// One item with its events, for pages that open work the record may not hold yet (Progress).
import { request } from "./request";

/** Ids that may go into the path: only the characters of the ids this system makes. */
export const ITEM_PATH_ID = /^[A-Za-z0-9_-]{1,128}$/;

/** GET /items/<id>: {item, events}, the item and all its events as this person may see them; unchecked. */
export function fetchItem(token: string, itemId: string, signal?: AbortSignal): Promise<unknown> {
  if (!ITEM_PATH_ID.test(itemId)) return Promise.reject(new RangeError("not an item id"));
  return request<unknown>(`/items/${encodeURIComponent(itemId)}`, signal ? { signal } : {}, token);
}
