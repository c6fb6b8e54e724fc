// Links to one talk (`?talk=`) and to one outside wrap-up (`?slackWrapup=`): kept in this tab's session storage
// until they have been on screen, so a reload on the way (a sign-in, a company switch) still lands on them.
import { isClientId } from "../../core/records/ids";
import { isTalkId } from "../../core/sync/talk-events";
import type { SavedPlace } from "./saved-place";

export const TALK_LINK_KEY = "orvanet.talkLink";
export const SLACK_WRAPUP_KEY = "orvanet.slackWrapup";

export const isWrapupId = (value: unknown): value is string => isClientId(value, "xw");

export interface TalkLinks {
  talkId: string | null;
  wrapupId: string | null;
  /** The address named a talk. */
  fromAddress: boolean;
  /** This tab kept a linked talk from an earlier load. */
  fromStorage: boolean;
}

function read(storage: Storage | null, key: string): string | null {
  try {
    return storage?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

function query(href: string): URLSearchParams {
  try {
    return new URL(href).searchParams;
  } catch {
    return new URLSearchParams();
  }
}

/** The first valid talk and wrap-up ids from the address, this tab's storage and the restored place. */
export function initialTalkLinks(href: string, storage: Storage | null, saved: SavedPlace | null): TalkLinks {
  const params = query(href);
  const storedTalk = read(storage, TALK_LINK_KEY);
  const talkId = [params.get("talk"), storedTalk, saved?.talk ?? null].find(isTalkId) ?? null;
  const wrapupId = [params.get("slackWrapup"), read(storage, SLACK_WRAPUP_KEY)].find(isWrapupId) ?? null;
  return { talkId, wrapupId, fromAddress: params.has("talk"), fromStorage: storedTalk !== null };
}
