// The connection to the service: the steady-offline flag, the controller's clock, and the probe of reachability,
// capabilities and sign-in providers.
import { useEffect } from "react";
import { OAUTH_PROVIDERS, type Capabilities, type Providers } from "../../core/api";
import { setDictationAvailable } from "../../screens/voice/dictation";
import type { Controller } from "../controller";

export const STEADY_OFFLINE_MS = 4_000;
export const CLOCK_MS = 30_000;
export const DEFAULT_MAX_ATTACHMENT_BYTES = 26_214_400;

const ROUTING_MODES: ReadonlySet<string> = new Set(["deterministic", "external", "embedded-ai"]);
const PROVIDERS: ReadonlySet<string> = new Set(OAUTH_PROVIDERS);

/**
 * 1. Offline for 4 s before the offline line shows and the map's editing tools give way; any other status clears
 * it at once. The 4 s count from when the service stopped answering: a request that went unanswered until a
 * health check failed too has already waited that long.
 */
export function useSteadyOffline(c: Controller): void {
  const status = c.state.connectionStatus;
  const since = c.state.offlineSince;
  const { clock } = c.deps;
  const { setSteadyOffline } = c;
  useEffect(() => {
    if (status !== "offline") {
      setSteadyOffline(false);
      return;
    }
    const waited = typeof since === "number" ? Math.max(0, clock.now() - since) : 0;
    const timer = clock.setTimeout(() => setSteadyOffline(true), Math.max(0, STEADY_OFFLINE_MS - waited));
    return () => clock.clearTimeout(timer);
  }, [status, since, clock, setSteadyOffline]);
}

/** 33. The clock that queue order and time stamps read, every 30 s. */
export function useClock(c: Controller): void {
  const { clock } = c.deps;
  const { setNow } = c;
  useEffect(() => {
    const timer = clock.setInterval(() => setNow(new Date(clock.now()).toISOString()), CLOCK_MS);
    return () => clock.clearInterval(timer);
  }, [clock, setNow]);
}

/** The store's view of the service's capabilities; anything not said plainly counts as off. */
export function capabilityPatch(answer: Partial<Capabilities> | null | undefined) {
  const a = answer ?? {};
  const maxBytes = a.maxAttachmentBytes;
  return {
    ...(typeof a.routingMode === "string" && ROUTING_MODES.has(a.routingMode) ? { routingMode: a.routingMode } : {}),
    aiMatchingPaused: a.aiMatchingPaused === true,
    aiRoutingAvailable: a.aiRoutingAvailable === true,
    attachmentCapability: {
      enabled: a.attachments === true,
      maxBytes:
        typeof maxBytes === "number" && Number.isFinite(maxBytes) && maxBytes > 0
          ? maxBytes
          : DEFAULT_MAX_ATTACHMENT_BYTES,
    },
    dictation: a.dictation === true,
  };
}

/** Only the providers this client knows; a provider name ends up in an address. */
export function knownProviders(answer: Partial<Providers> | null | undefined): Providers["oauth"] {
  const list = Array.isArray(answer?.oauth) ? answer!.oauth : [];
  return list.filter((p, i): p is Providers["oauth"][number] => PROVIDERS.has(p) && list.indexOf(p) === i);
}

/** 34. Whether the service answers; then, without holding anything up, its capabilities and sign-in providers. */
export function useServiceProbe(c: Controller): void {
  const { deps, store, setConnected, setProviders, setEmailAvailable } = c;
  useEffect(() => {
    let live = true;
    void deps.api.reachable().then((answered) => {
      if (!live) return;
      setConnected(answered);
      if (!answered) return;
      deps.api.capabilities().then(
        (answer) => {
          if (!live) return;
          const patch = capabilityPatch(answer);
          store.set(patch);
          setDictationAvailable(patch.dictation);
        },
        () => {},
      );
      deps.api.signInProviders().then(
        (answer) => {
          if (!live) return;
          setProviders(knownProviders(answer));
          setEmailAvailable(answer?.magicLink === true);
        },
        () => {
          if (live) setProviders([]);
        },
      );
    });
    return () => {
      live = false;
    };
  }, [deps, store, setConnected, setProviders, setEmailAvailable]);
}
