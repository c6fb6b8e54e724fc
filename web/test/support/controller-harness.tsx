// Mounts the application controller with fake dependencies: a scripted service, storage, timers (vitest's fake
// timers drive the clock), a recording engine factory and a reload that is only counted.
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { vi } from "vitest";
import type { Session } from "../../src/core/api";
import type { SignIn } from "../../src/core/session";
import { initialState, Store, type State } from "../../src/core/state";
import type { AppDeps, SyncEngine } from "../../src/app/deps";
import type { Persisted } from "../../src/core/persist";

export const API = "http://localhost:8080";
export const FAR = "2999-01-01T00:00:00.000Z";
export const ADA: Session = { token: "a".repeat(40), companyId: "c_acme", personId: "p_ada", expiresAt: FAR };
/** A record past every gate: Ada's company is open, she was introduced long ago and owns a subject. */
export const OPENED: Partial<State> = {
  meId: ADA.personId,
  companyName: "Acme",
  seenFirstRun: true,
  people: [
    {
      id: ADA.personId,
      companyId: ADA.companyId,
      name: "Ada",
      email: "ada@acme.test",
      role: null,
      isAdmin: false,
      deactivatedAt: null,
      joinedAt: "2020-01-01T00:00:00.000Z",
    },
  ],
  areas: [],
  items: [],
  events: [],
  pending: [],
};
export const BEA: Session = { token: "b".repeat(40), companyId: "c_beta", personId: "p_bea", expiresAt: FAR };

export interface FakeEngine extends SyncEngine {
  session: Session;
  message: (text: string) => void;
  expired: () => void;
  linked: ((ids: string[]) => void) | undefined;
  started: number;
  stopped: number;
}

export interface Harness {
  deps: AppDeps;
  store: Store;
  engines: FakeEngine[];
  log: string[];
  /** The start signals sent to the shell, in order ("first-render", "ready"). */
  signals: string[];
  reloads: () => number;
  local: Storage;
  session: Storage;
  /** The address the page was opened at (path, query, fragment), rewritten by the controller's replacer. */
  address: { current: string };
}

function memoryStorage(): Storage {
  const map = new Map<string, string>();
  return {
    get length() {
      return map.size;
    },
    clear: () => map.clear(),
    getItem: (key) => (map.has(key) ? map.get(key)! : null),
    key: (i) => [...map.keys()][i] ?? null,
    removeItem: (key) => void map.delete(key),
    setItem: (key, value) => void map.set(key, String(value)),
  };
}

export interface HarnessOptions {
  session?: Session | null;
  signIns?: SignIn[];
  /** The saved record, "fail" for a refused read, or null for none. */
  record?: Partial<Persisted> | Partial<State> | "fail" | null;
  reachable?: boolean;
  address?: string;
  desktop?: boolean;
  /** A talk can start (a build with a talk service); absent = this build, where none can. */
  talks?: boolean;
}

export function harness(options: HarnessOptions = {}): Harness {
  const session = options.session === undefined ? ADA : options.session;
  const held = options.signIns ?? (session ? [session] : []);
  const store = new Store(initialState());
  const engines: FakeEngine[] = [];
  const log: string[] = [];
  const signals: string[] = [];
  let reloads = 0;
  const local = memoryStorage();
  const tab = memoryStorage();
  const address = { current: options.address ?? "/" };
  const record = options.record ?? null;
  const deps: AppDeps = {
    api: {
      apiBase: API,
      loadSession: () => session,
      saveSession: vi.fn(async (s: Session | null) => void log.push(`saveSession ${s ? s.companyId : "none"}`)),
      resumeSignIn: vi.fn(async () => {
        log.push("resumeSignIn");
        return held.length > 1;
      }),
      signIns: () => held,
      nameCurrentSignIn: vi.fn(async () => {}),
      reachable: vi.fn(async () => options.reachable ?? true),
      capabilities: vi.fn(async () => ({
        transport: "poll" as const,
        pollIntervalMs: 15_000,
        attachments: true,
        dictation: false,
        routingMode: "deterministic" as const,
        aiRoutingAvailable: false,
        aiMatchingPaused: false,
        itemAssistanceAvailable: false,
      })),
      signInProviders: vi.fn(async () => ({ magicLink: true, oauth: [] })),
      getMap: vi.fn(async () => ({ areas: [], people: [], settings: null })),
      getEmailNotificationPreferences: vi.fn(async () => ({
        preferences: { workEmail: true, replyEmail: true },
        available: true,
        delivery: { pending: 0, accepted: 0, unknown: 0, failed: 0 },
      })),
      tellLanguage: vi.fn(async () => ({ person: { id: "p", language: "en" } })),
      getAiBudget: vi.fn(async () => ({ matching: { paused: false } })),
      clearPendingSignIn: vi.fn(async () => {}),
      beforeDesktopSignInAdoption: vi.fn(),
      listenDesktopSignIn: vi.fn(async () => () => {}),
      onOpenCompany: vi.fn(),
      watchOtherCompanies: vi.fn(() => () => {}),
      startPresence: vi.fn(() => () => {}),
    },
    persistence: {
      hydrateOnce: vi.fn(async (target: Pick<Store, "get" | "hydrate" | "markHydrated">) => {
        if (target.get().hydrated) return;
        if (record === "fail") throw "Secure storage is busy.";
        if (record) target.hydrate(record as Persisted);
        else target.markHydrated();
      }),
      save: vi.fn(async () => void log.push("save")),
      autosave: vi.fn(() => () => {}),
      flushPendingSaves: vi.fn(async () => true),
    },
    platform: {
      isDesktop: options.desktop ?? false,
      signalReady: vi.fn(async () => {
        log.push("ready");
        signals.push("ready");
      }),
      signalFirstRender: vi.fn(async () => void signals.push("first-render")),
      onOpenBox: vi.fn(async () => () => {}),
      notify: vi.fn(async () => {}),
      startAppBadge: vi.fn(() => () => {}),
      refreshAppBadge: vi.fn(),
      clearAppBadge: vi.fn(),
      watchForUpdates: vi.fn(() => () => {}),
      installAvailableUpdate: vi.fn(async () => {}),
      prepareForUpdate: vi.fn(async () => {}),
      relaunchApp: vi.fn(async () => {}),
      isUpdateInstalling: vi.fn(() => false),
    },
    clock: {
      now: () => Date.now(),
      setTimeout: (run, ms) => setTimeout(run, ms),
      clearTimeout: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
      setInterval: (run, ms) => setInterval(run, ms),
      clearInterval: (handle) => clearInterval(handle as ReturnType<typeof setInterval>),
      requestFrame: (run) => setTimeout(run, 16),
      cancelFrame: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
    },
    storage: { local: () => local, session: () => tab },
    location: {
      href: () => new URL(address.current, "http://app.test").href,
      replace: (target) => {
        address.current = target;
      },
    },
    sync: (_store, s, message, expired, linked) => {
      const engine: FakeEngine = {
        session: s,
        message,
        expired,
        linked,
        started: 0,
        stopped: 0,
        start() {
          engine.started++;
        },
        stop() {
          engine.stopped++;
        },
        tick() {},
      };
      engines.push(engine);
      return engine;
    },
    reload: () => {
      reloads++;
      log.push("reload");
    },
    ...(options.talks !== undefined ? { talks: options.talks } : {}),
  };
  return { deps, store, engines, log, signals, reloads: () => reloads, local, session: tab, address };
}

export interface Mounted {
  container: HTMLElement;
  root: Root;
  /** Lets timers and promises run for `ms` inside act(). */
  run(ms?: number): Promise<void>;
  remount(): Promise<void>;
  unmount(): void;
  text(): string;
}

/**
 * Mounts a fresh copy of the controller module (its once-per-page flags start afresh), with the frame's part
 * already loaded as a page that has been open a moment has it (`frame: false` mounts before it is asked for).
 */
export async function mountApp(h: Harness, options: { frame?: boolean } = {}): Promise<Mounted> {
  vi.resetModules();
  const { App } = await import("../../src/app/App");
  if (options.frame !== false) await (await import("../../src/app/AppView")).loadFrame();
  const container = document.createElement("div");
  document.body.append(container);
  const root = createRoot(container);
  let key = 0;
  const render = () => root.render(<App key={key} deps={h.deps} appStore={h.store} />);
  await act(async () => render());
  const mounted: Mounted = {
    container,
    root,
    async run(ms = 0) {
      await act(async () => {
        await vi.advanceTimersByTimeAsync(ms);
      });
    },
    async remount() {
      key++;
      await act(async () => render());
    },
    unmount() {
      act(() => root.unmount());
      container.remove();
    },
    text: () => container.textContent ?? "",
  };
  await mounted.run(0);
  return mounted;
}

/** The mounted frame, and the place it shows. */
export const frameOf = (m: Mounted) => m.container.querySelector<HTMLElement>(".frame")!;
export const placeOf = (m: Mounted) => m.container.querySelector("[data-place]")?.getAttribute("data-place");
