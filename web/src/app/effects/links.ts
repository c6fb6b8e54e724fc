// Links that wait for the account or the first snapshot: hand-off, talk, outside wrap-up, directory-connection
// return, and the item and review links the engine's first snapshot resolves.
import { useEffect, useRef } from "react";
import { withoutKeys } from "../../shell/address";
import type { Controller } from "../controller";
import { clearItemLink, resolveItemLink } from "../links/item-link";
import { clearReviewLink, resolveReviewLink } from "../links/review-link";
import { consumeTake, pendingTake } from "../links/take";
import { isWrapupId, SLACK_WRAPUP_KEY, TALK_LINK_KEY } from "../links/talk-links";
import { isTalkId } from "../../core/sync/talk-events";
import { clearSearch, showPlace } from "../navigation";

export const CONNECTION_LOCATION_KEY = "orvanet.connection-location:";
export const CONNECTION_PENDING_KEY = "orvanet.connection-pending:";
export const CONNECTION_RETURN_PARAM = "orvanet_connection";
export const CONNECTION_RETURN_MS = 15 * 60 * 1000;

function removeParam(c: Controller, key: string): boolean {
  try {
    const url = new URL(c.deps.location.href());
    const had = url.searchParams.has(key);
    const rest = withoutKeys(url, [key]);
    if (rest !== null) c.deps.location.replace(rest);
    return had;
  } catch {
    return false;
  }
}

function param(c: Controller, key: string): string | null {
  try {
    return new URL(c.deps.location.href()).searchParams.get(key);
  } catch {
    return null;
  }
}

function write(storage: Storage | null, key: string, value: string | null): void {
  try {
    if (value === null) storage?.removeItem(key);
    else storage?.setItem(key, value);
  } catch {
    // This tab forgets it; the link still worked once.
  }
}

/** 5. A hand-off link opens its item on My queue once the item has arrived. */
export function useHandOffLink(c: Controller): void {
  const { session, state, navigate } = c;
  useEffect(() => {
    const take = pendingTake();
    if (!session || take === null || !state.items.some((item) => item.id === take)) return;
    consumeTake();
    navigate(showPlace("queue", { openItemId: take }));
  }, [session, state.items, navigate]);
}

/** 9. A talk named by the address is kept for this tab and leaves the address. */
export function useTalkAddress(c: Controller): void {
  const { deps } = c;
  useEffect(() => {
    const talk = param(c, "talk");
    if (talk === null) return;
    if (isTalkId(talk)) write(deps.storage.session(), TALK_LINK_KEY, talk);
    removeParam(c, "talk");
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
}

/** 10. While the linked talk is the selected one, Talks shows (once the first-run screen is behind). */
export function useLinkedTalkPlace(c: Controller): void {
  const { talkAccess, talkId, linkedTalkId, navigate } = c;
  const seen = c.state.seenFirstRun;
  useEffect(() => {
    if (!talkAccess || !seen || linkedTalkId.current === null || talkId !== linkedTalkId.current) return;
    navigate((nav) =>
      nav.designNav === "talks" || nav.designNav === "brainstorm"
        ? {}
        : { designNav: "talks", workspaceView: "subjects" },
    );
  }, [talkAccess, seen, talkId, linkedTalkId, navigate]);
}

/** 11. The linked talk is done once another talk is chosen, or once Talks has shown it after the first run. */
export function useLinkedTalkDone(c: Controller): void {
  const { talkId, linkedTalkId, deps } = c;
  const place = c.nav.designNav;
  const seen = c.state.seenFirstRun;
  useEffect(() => {
    const linked = linkedTalkId.current;
    if (linked === null) return;
    const shown = seen && talkId === linked && (place === "talks" || place === "brainstorm");
    if (talkId === linked && !shown) return;
    linkedTalkId.current = null;
    write(deps.storage.session(), TALK_LINK_KEY, null);
  }, [talkId, place, seen, linkedTalkId, deps]);
}

/** 12. An outside wrap-up named by the address is kept for this tab and leaves the address. */
export function useWrapupAddress(c: Controller): void {
  const { deps } = c;
  useEffect(() => {
    const id = param(c, "slackWrapup");
    if (id === null) return;
    if (isWrapupId(id)) write(deps.storage.session(), SLACK_WRAPUP_KEY, id);
    removeParam(c, "slackWrapup");
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
}

interface PendingConnection {
  state: string;
  at: number;
}

function pendingConnection(text: string | null, now: number): PendingConnection | null {
  if (text === null) return null;
  try {
    const value = JSON.parse(text) as Partial<PendingConnection> | null;
    if (typeof value?.state !== "string" || typeof value.at !== "number" || !Number.isFinite(value.at)) return null;
    if (value.at > now || now - value.at >= CONNECTION_RETURN_MS) return null;
    return { state: value.state, at: value.at };
  } catch {
    return null;
  }
}

/**
 * 28. Back from connecting the company's directory: Connections when it was started there, nothing more from the
 * onboarding step, else People with the company setup. Handled once: the parameter and the pending mark go.
 */
export function useConnectionReturn(c: Controller): void {
  const { session, draftAccount, deps, navigate } = c;
  const personId = session?.personId ?? null;
  useEffect(() => {
    if (personId === null || draftAccount === "") return;
    const storage = deps.storage.local();
    let location: string | null = null;
    let pendingText: string | null = null;
    try {
      location = storage?.getItem(CONNECTION_LOCATION_KEY + draftAccount) ?? null;
      pendingText = storage?.getItem(CONNECTION_PENDING_KEY + draftAccount) ?? null;
    } catch {
      // Unreadable storage holds no return.
    }
    const flagged = param(c, CONNECTION_RETURN_PARAM) === "1";
    if (param(c, CONNECTION_RETURN_PARAM) !== null) removeParam(c, CONNECTION_RETURN_PARAM);
    const counts = pendingConnection(pendingText, deps.clock.now()) !== null;
    if (pendingText !== null) write(storage, CONNECTION_PENDING_KEY + draftAccount, null);
    if (!flagged && !counts) return;
    // Back from the onboarding step: the place stays, but nothing of before covers it.
    if (location === "onboarding") navigate((nav) => ({ ...clearSearch(nav), openItemId: null, overlay: "none" }));
    else if (location === "connections") navigate(showPlace("connections", { companySetupOpen: false }));
    else
      navigate(
        showPlace("people", { peoplePageAccount: draftAccount, companySetupOpen: true, peopleInviteOpen: false }),
      );
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [personId, draftAccount]);
}

/**
 * The engine's first snapshot decides the waiting links, in one call: a review link first, then the item link
 * with the same readable ids (the engine calls once, so an item link left waiting would never be decided).
 * Reads the links through the ref, so it sees them as they are when called.
 */
export function useLinkResolver(c: Controller): (readableIds: string[]) => void {
  const latest = useRef(c);
  latest.current = c;
  return useRef((readableIds: string[]) => {
    const now = latest.current;
    const storage = now.deps.storage.local();
    const at = now.deps.clock.now();
    const companyId = now.session?.companyId ?? "";
    const review = now.reviewLink;
    if (review) {
      if (resolveReviewLink(review, now.linkAccount, companyId, true, at) === "open") {
        now.navigate((nav) => ({
          ...showPlace("queue")(nav),
          reviewsShown: nav.reviewsShown + 1,
          mobileMenuOpen: false,
          companyMenuOpen: false,
        }));
      } else {
        now.setReviewUnavailable(true);
      }
      try {
        if (storage) clearReviewLink(storage, review);
      } catch {
        // It expires by itself.
      }
      now.setReviewLink(null);
    }
    const link = now.deepLink;
    if (!link) return;
    const outcome = resolveItemLink(link, now.linkAccount, true, readableIds, at);
    if (outcome === "pending") return;
    if (outcome === "open") now.navigate(showPlace("subjects", { openItemId: link.id }));
    else now.setLinkUnavailable(true);
    try {
      if (storage) clearItemLink(storage, link);
    } catch {
      // It expires by itself.
    }
    now.setDeepLink(null);
  }).current;
}
