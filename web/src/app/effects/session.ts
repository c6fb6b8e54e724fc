// What the signed-in session starts: presence, the badge, the person's language, the desktop sign-in hand-off,
// the device's other companies, the AI budget and focus hours.
import { useEffect, useRef } from "react";
import { validFocusHours } from "@orvanet/shared";
import { PRESENCE_ENABLED } from "../../build-config";
import { copy, getLanguage, hasChosenLanguage, setLanguage } from "../../copy";
import { FOCUS_EVENT } from "../../core/records/accounts";
import { endCallForAccount } from "../../core/state/call";
import { endMeetingForAccount } from "../../core/state/meeting";
import type { TalkSummary } from "../../screens/talks";
import { afterNextPaint } from "../../ui/first-paint";
import type { ChangeAccount } from "../actions";
import type { AiPause, Controller } from "../controller";
import { failureText } from "../../core/api";

export const AI_BUDGET_MS = 10 * 60 * 1000;

/** A change of any part of this text (items, events, talks) refreshes the badge. */
export function badgeSignal(
  items: readonly { id: string; state: string; ownerId?: string | null; version: number }[],
  eventCount: number,
  talks: readonly (Pick<TalkSummary, "id" | "unread" | "muted" | "asksForMe"> & { mentions?: number })[],
): string {
  const parts: string[] = [];
  for (const item of items) parts.push(`${item.id}|${item.state}|${item.ownerId ?? ""}|${item.version}`);
  parts.push(`#${eventCount}`);
  for (const talk of talks) {
    parts.push(`${talk.id}|${talk.unread}|${talk.muted ? 1 : 0}|${talk.mentions ?? 0}|${talk.asksForMe ? 1 : 0}`);
  }
  return parts.join(";");
}

/** 6. Once a session exists, a sign-in still waiting for its code is over. */
export function useClearPendingSignIn(c: Controller): void {
  const token = c.session?.token ?? null;
  const { deps } = c;
  useEffect(() => {
    if (token === null) return;
    void deps.api.clearPendingSignIn().catch(() => {});
  }, [token, deps]);
}

/** 7. Presence beats while signed in. */
export function usePresenceBeat(c: Controller): void {
  const token = c.session?.token ?? null;
  const { deps } = c;
  useEffect(() => {
    if (token === null || !PRESENCE_ENABLED) return;
    return deps.api.startPresence(token);
  }, [token, deps]);
}

/** 17. The badge is kept current while signed in, and shows nothing otherwise. */
export function useBadge(c: Controller): void {
  const token = c.session?.token ?? null;
  const { platform } = c.deps;
  useEffect(() => {
    if (token === null) {
      platform.clearAppBadge();
      return;
    }
    return platform.startAppBadge();
  }, [token, platform]);
}

/** 18. Refreshes the badge when what it counts may have changed. */
export function useBadgeSignal(c: Controller, talkList: readonly TalkSummary[]): void {
  const { items, events } = c.state;
  const eventCount = events.length;
  const hasSession = c.session !== null;
  const { platform } = c.deps;
  const last = useRef<string | null>(null);
  // The text walks every item: it is built once the screen that shows the change is painted, never in the render
  // that draws it (the first screen over a large record among them), and only when what it counts changed.
  useEffect(
    () =>
      afterNextPaint(() => {
        const signal = badgeSignal(items, eventCount, talkList);
        const before = last.current;
        last.current = signal;
        // The first text is what the badge's own start counted.
        if (before !== null && signal !== before && hasSession) platform.refreshAppBadge();
      }),
    [items, eventCount, talkList, hasSession, platform],
  );
}

/** 22. The screens follow the person's language, unless this device chose its own: then the service hears it. */
export function useFollowLanguage(c: Controller): void {
  const { session, deps } = c;
  const me = session ? c.state.people.find((p) => p.id === session.personId) : undefined;
  const wanted = me?.language;
  const told = useRef<string | null>(null);
  useEffect(() => {
    if (!session || !wanted) return;
    const device = getLanguage();
    if (wanted === device) return;
    if (hasChosenLanguage()) {
      if (told.current === device) return;
      told.current = device;
      void deps.api.tellLanguage(session.token, device).catch(() => {});
    } else {
      void setLanguage(wanted).catch(() => {});
    }
  }, [session, wanted, deps]);
}

/** 23. Desktop only: sign-in links from the link scheme; the record is saved before a new session is stored. */
export function useDesktopSignIn(c: Controller): void {
  const hydrated = c.state.hydrated;
  const { deps, store, setDesktopSignInError } = c;
  useEffect(() => {
    if (!hydrated || !deps.platform.isDesktop) return;
    let live = true;
    let stop: (() => void) | null = null;
    deps.api.beforeDesktopSignInAdoption(() => deps.persistence.save(store.get(), store.get().cursor));
    deps.api
      .listenDesktopSignIn(
        () => deps.reload(),
        (message) => {
          if (live) setDesktopSignInError(message);
        },
      )
      .then(
        (unlisten) => {
          if (live) stop = unlisten;
          else unlisten();
        },
        () => {
          if (live) setDesktopSignInError(copy.shell.emailLinksUnavailable);
        },
      );
    return () => {
      live = false;
      stop?.();
      deps.api.beforeDesktopSignInAdoption(null);
    };
  }, [hydrated, deps, store, setDesktopSignInError]);
}

// The account whose calls and recordings this page may hold; a remount (a new language) keeps it.
let callsAccount: string | null = null;

/** 24. A call or recording of another account ends; a remount for the same account leaves them running. */
export function useAccountCleanup(c: Controller): void {
  const { draftAccount } = c;
  useEffect(() => {
    if (callsAccount !== null && callsAccount !== draftAccount) {
      endMeetingForAccount();
      endCallForAccount();
    }
    callsAccount = draftAccount;
  }, [draftAccount]);
}

/** 26. The device's sign-in is labelled with the company's name once both are known. */
export function useNameSignIn(c: Controller): void {
  const { session, deps } = c;
  const { hydrated, companyName, meId } = c.state;
  useEffect(() => {
    if (!session || !hydrated || !companyName || meId !== session.personId) return;
    void deps.api.nameCurrentSignIn(companyName).catch(() => {});
  }, [session, hydrated, companyName, meId, deps]);
}

/** 27. Several companies: others may be opened from any screen, and a company that newly needs this person rings. */
export function useOtherCompanies(c: Controller, changeAccount: ChangeAccount): void {
  const { severalCompanies, deps, setNotice } = c;
  const hydrated = c.state.hydrated;
  const change = useRef(changeAccount);
  change.current = changeAccount;
  useEffect(() => {
    if (!severalCompanies || !hydrated) return;
    deps.api.onOpenCompany(async (company) => {
      try {
        await change.current({ kind: "switch", target: { companyId: company.companyId, personId: company.personId } });
      } catch (error) {
        setNotice(failureText(error, copy.shell.companyNotOpened));
      }
    });
    const stop = deps.api.watchOtherCompanies((company) => {
      const name = company.name !== "" ? company.name : copy.shell.anotherCompany;
      void deps.platform.notify(copy.core.notifyTitle, copy.companies.needsYou(name)).catch(() => {});
    });
    return () => {
      stop();
      deps.api.onOpenCompany(null);
    };
  }, [severalCompanies, hydrated, deps, setNotice]);
}

const PAUSE_REASONS: ReadonlySet<string> = new Set(["day", "month", "platform"]);

/** The pause an AI-budget answer names, or none. */
export function aiPauseOf(answer: unknown): AiPause | null {
  const matching = (answer as { matching?: { paused?: unknown; reason?: unknown } } | null)?.matching;
  if (matching?.paused !== true) return null;
  return typeof matching.reason === "string" && PAUSE_REASONS.has(matching.reason)
    ? (matching.reason as AiPause)
    : "month";
}

/** 30. Administrators: whether AI matching is paused, now and every 10 minutes. */
export function useAiBudget(c: Controller): void {
  const token = c.session?.token ?? null;
  const { isAdmin, deps, setAiPause } = c;
  useEffect(() => {
    if (token === null || !isAdmin) return;
    let live = true;
    const ask = () => {
      deps.api.getAiBudget(token).then(
        (answer) => {
          if (live) setAiPause(aiPauseOf(answer));
        },
        () => {},
      );
    };
    ask();
    const timer = deps.clock.setInterval(ask, AI_BUDGET_MS);
    return () => {
      live = false;
      deps.clock.clearInterval(timer);
      setAiPause(null);
    };
  }, [token, isAdmin, deps, setAiPause]);
}

/** 41. Focus hours from the service, then from every save in Settings; anything malformed counts as none. */
export function useFocusHours(c: Controller): void {
  const token = c.session?.token ?? null;
  const { deps, setFocusHours } = c;
  useEffect(() => {
    setFocusHours(null);
    if (token === null) return;
    let live = true;
    deps.api.getEmailNotificationPreferences(token).then(
      (answer) => {
        if (live) setFocusHours(validFocusHours(answer?.preferences?.focusHours));
      },
      () => {},
    );
    const saved = (event: Event) => setFocusHours(validFocusHours((event as CustomEvent<unknown>).detail));
    window.addEventListener(FOCUS_EVENT, saved);
    return () => {
      live = false;
      window.removeEventListener(FOCUS_EVENT, saved);
    };
  }, [token, deps, setFocusHours]);
}
