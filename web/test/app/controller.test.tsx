// The controller mounted with fake timers and a fake service: the boot gate, "ready", and the effects' outcomes.
import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  ADA,
  BEA,
  harness,
  mountApp,
  OPENED,
  type Harness,
  type HarnessOptions,
  type Mounted,
} from "../support/controller-harness";
import { item, person } from "../support/fixtures";

// Each test loads the controller module afresh, which takes a while on a busy machine.
vi.setConfig({ testTimeout: 30_000 });

let mounted: Mounted | undefined;

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  mounted?.unmount();
  mounted = undefined;
  vi.useRealTimers();
});

const FRAME = ".frame";

// jsdom has no ResizeObserver (the item page watches its composer, radio groups their size).
globalThis.ResizeObserver ??= class {
  observe() {}
  unobserve() {}
  disconnect() {}
} as unknown as typeof ResizeObserver;

describe('the boot gate and "ready"', () => {
  it.each([
    ["answers", true],
    ["is unreachable", false],
  ])(
    "sends one first render, then one ready, on the frame after the record loaded and the service %s",
    async (_, reachable) => {
      const h = harness({ reachable, record: OPENED });
      const signals = () => h.signals;
      mounted = await mountApp(h);
      expect(signals()).toEqual([]);
      await mounted.run(32);
      expect(mounted.container.querySelector(FRAME)).not.toBeNull();
      expect(signals()).toEqual(["first-render", "ready"]);
      await mounted.remount();
      await mounted.run(100);
      expect(signals()).toEqual(["first-render", "ready"]);
    },
  );

  // A service that accepts the connection and never answers holds the probe out until its time-out.
  const probeHeld = (h: Harness) => {
    let answer!: (reachable: boolean) => void;
    vi.mocked(h.deps.api.reachable).mockImplementation(() => new Promise((r) => (answer = r)));
    return (reachable: boolean) => act(async () => answer(reachable));
  };

  it.each([
    ["signed out", { session: null }],
    ["signed in with no record of this account yet", { record: null }],
  ] as const)("%s, holds the boot card and both signals while the probe is out", async (_, options) => {
    const h = harness(options as HarnessOptions);
    const answer = probeHeld(h);
    mounted = await mountApp(h);
    await mounted.run(100);
    expect(mounted.container.querySelector(".boot-mark")).not.toBeNull();
    expect(mounted.container.querySelector(FRAME)).toBeNull();
    expect(h.signals).toEqual([]);
    await answer(true);
    await mounted.run(32);
    expect(h.signals).toEqual(["first-render", "ready"]);
  });

  it("signed in with this account's record, opens on it while the probe is out, and stays when it fails", async () => {
    const h = harness({ record: OPENED });
    const answer = probeHeld(h);
    mounted = await mountApp(h);
    await mounted.run(16);
    expect(mounted.container.querySelector(FRAME)).not.toBeNull();
    // The frame drawn, "ready" on the frame after.
    expect(h.signals).toEqual(["first-render"]);
    await mounted.run(16);
    expect(h.signals).toEqual(["first-render", "ready"]);
    await answer(false);
    await mounted.run(100);
    expect(mounted.container.querySelector(FRAME)).not.toBeNull();
    expect(h.signals).toEqual(["first-render", "ready"]);
  });

  it("keeps the boot card on a failed load: its message, a retry that reloads, no ready and no save", async () => {
    const h = harness({ record: "fail" });
    mounted = await mountApp(h);
    await mounted.run(1000);
    const alert = mounted.container.querySelector('[role="alert"]')!;
    expect(alert.querySelector("h1")!.textContent).toBe("Saved work could not be read. It has been preserved.");
    expect(mounted.container.querySelector(FRAME)).toBeNull();
    (alert.querySelector("button") as HTMLButtonElement).click();
    expect(h.reloads()).toBe(1);
    expect(h.log).not.toContain("ready");
    expect(h.signals).toEqual([]);
    expect(h.deps.persistence.autosave).not.toHaveBeenCalled();
    expect(h.deps.persistence.save).not.toHaveBeenCalled();
  });
});

describe("the frame's part", () => {
  const PART = "../../src/screens/frame";
  afterEach(() => {
    vi.doUnmock(PART);
  });

  // The frame's part held back until `arrive()`, then loaded or failed; counts how often it is asked for.
  function heldPart(fails: boolean) {
    let arrive!: () => void;
    const arrived = new Promise<void>((resolve) => (arrive = resolve));
    const part = { asked: 0, arrive };
    vi.doMock(PART, async (original: () => Promise<unknown>) => {
      part.asked++;
      await arrived;
      if (fails) throw new TypeError("Failed to fetch dynamically imported module");
      return original();
    });
    return part;
  }
  // Lets the held part arrive and the page take it.
  const arrive = async (part: { arrive: () => void }) =>
    act(async () => {
      part.arrive();
      await (await import("../../src/app/AppView")).loadFrame();
    });
  const mark = (m: Mounted) => m.container.querySelector(".boot-mark");

  it("signed in, is asked for at once; the boot mark stays, with no first render or ready, until it is drawn", async () => {
    const h = harness({ record: OPENED });
    const part = heldPart(false);
    mounted = await mountApp(h, { frame: false });
    expect(part.asked).toBe(1);
    await mounted.run(1000);
    expect(mounted.container.querySelector(FRAME)).toBeNull();
    expect(mark(mounted)).not.toBeNull();
    expect(h.signals).toEqual([]);
    await arrive(part);
    expect(mounted.container.querySelector(FRAME)).not.toBeNull();
    await mounted.run(32);
    expect(h.signals).toEqual(["first-render", "ready"]);
    // Once loaded it is drawn in the render itself: a remount shows the frame without a boot mark in between.
    await mounted.remount();
    expect(mounted.container.querySelector(FRAME)).not.toBeNull();
    expect(part.asked).toBe(1);
  });

  it("signed in, a part that does not load shows the failed part's card: a retry reloads, and no ready", async () => {
    const h = harness({ record: OPENED });
    const part = heldPart(true);
    mounted = await mountApp(h, { frame: false });
    await arrive(part);
    await mounted.run(1000);
    const alert = mounted.container.querySelector('[role="alert"]')!;
    expect(alert.querySelector("h1")!.textContent).toBe("That didn’t work. Nothing was lost. Try again.");
    expect(mounted.container.querySelector(FRAME)).toBeNull();
    (alert.querySelector("button") as HTMLButtonElement).click();
    expect(h.reloads()).toBe(1);
    expect(h.signals).toEqual([]);
  });

  it("signed out, is asked for only after the sign-in screen's first frame, which it never replaces", async () => {
    const h = harness({ session: null });
    const part = heldPart(false);
    mounted = await mountApp(h, { frame: false });
    const signIn = () => mounted!.container.querySelector("#signin-title");
    expect(signIn()).not.toBeNull();
    expect(part.asked).toBe(0);
    await mounted.run(32);
    expect(h.signals).toEqual(["first-render", "ready"]);
    await mounted.run(1);
    expect(part.asked).toBe(1);
    await arrive(part);
    await mounted.run(1000);
    expect(signIn()).not.toBeNull();
    expect(mounted.container.querySelector(FRAME)).toBeNull();
    expect(part.asked).toBe(1);
  });
});

const TALK = "tk_0123456789ABCDEFGHJKMNPQRS";
const ada = person("p_ada", { companyId: "c_acme", isAdmin: true });

// A signed-in person whose record holds them and one item of theirs; introduced, so the frame shows.
function signedIn(options: HarnessOptions = {}): Harness {
  return harness({
    record: {
      meId: "p_ada",
      companyName: "Acme",
      seenFirstRun: true,
      people: [ada],
      areas: [],
      items: [item("i_one", { companyId: "c_acme", senderId: "p_ada", ownerId: "p_ada", areaId: null })],
      events: [],
      pending: [],
    },
    ...options,
  });
}

async function opened(h: Harness): Promise<Mounted> {
  mounted = await mountApp(h);
  // The frame drawn and "ready" sent on the frame after.
  await mounted.run(40);
  return mounted;
}

const place = (m: Mounted) => m.container.querySelector("[data-place]")?.getAttribute("data-place");
const overlay = (m: Mounted) => m.container.querySelector(".frame")?.getAttribute("data-overlay");
// Async, so that what an event or a key starts (Settings or the subject editor refreshes the company map) has
// answered before the test looks.
const send = (name: string, detail: unknown) =>
  act(async () => void window.dispatchEvent(new CustomEvent(name, { detail })));
const press = (key: string, init: KeyboardEventInit = {}, target: EventTarget = window) =>
  act(
    async () =>
      void target.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true, ...init })),
  );

describe("the synchronisation engine", () => {
  it("runs from hydration while signed in, with the store connected only while it lives", async () => {
    const h = signedIn();
    const m = await opened(h);
    expect(h.engines).toHaveLength(1);
    expect(h.engines[0]!.started).toBe(1);
    expect(h.engines[0]!.session).toBe(ADA);
    expect(h.engines[0]!.linked).toBeUndefined();
    expect(h.store.connected).toBe(true);
    m.unmount();
    mounted = undefined;
    expect(h.engines[0]!.stopped).toBe(1);
    expect(h.store.connected).toBe(false);
  });

  it("starts nothing without a session", async () => {
    const h = harness({ session: null });
    await opened(h);
    expect(h.engines).toHaveLength(0);
    expect(h.deps.platform.clearAppBadge).toHaveBeenCalled();
    expect(h.deps.api.startPresence).not.toHaveBeenCalled();
  });

  it("shows the engine's notices for 8 s, or until clicked", async () => {
    const h = signedIn();
    const m = await opened(h);
    act(() => h.engines[0]!.message("Your sign-in expired. Your unsent work is saved on this device."));
    expect(m.text()).toContain("Your sign-in expired.");
    await m.run(7_900);
    act(() => h.engines[0]!.message("Your sign-in expired. Your unsent work is saved on this device."));
    await m.run(7_900);
    expect(m.text()).toContain("Your sign-in expired.");
    await m.run(200);
    expect(m.text()).not.toContain("Your sign-in expired.");
    act(() => h.engines[0]!.message("Again."));
    act(() => (m.container.querySelector(".frame-notice--transient") as HTMLButtonElement).click());
    expect(m.text()).not.toContain("Again.");
  });

  it.each([
    ["any failed save", undefined, "This device could not save your changes."],
    ["a record too large to store", { full: true }, "Your saved work has reached this device's size limit"],
  ])("tells the person of %s", async (_, detail, shown) => {
    const h = signedIn();
    const m = await opened(h);
    act(() => {
      window.dispatchEvent(new CustomEvent("orvanet-storage-error", { detail }));
    });
    expect(m.text()).toContain(shown);
  });
});

describe("an expired sign-in", () => {
  it("saves first, then clears the session, opens the next held company and reloads", async () => {
    const h = signedIn({ signIns: [ADA, BEA] });
    const m = await opened(h);
    let failures = 1;
    h.deps.persistence.save = vi.fn(async () => {
      h.log.push("save");
      if (failures-- > 0) throw new Error("busy");
    });
    h.log.length = 0;
    act(() => h.engines[0]!.expired());
    await m.run(0);
    expect(m.text()).toContain("This device could not save your changes.");
    expect(h.log).toEqual(["save"]);
    await m.run(2_000);
    expect(h.log).toEqual(["save", "save", "saveSession none", "resumeSignIn", "reload"]);
  });

  it("keeps the page and says so when the stored session cannot be removed", async () => {
    const h = signedIn();
    const m = await opened(h);
    h.deps.api.saveSession = vi.fn(async () => {
      throw new Error("locked");
    });
    act(() => h.engines[0]!.expired());
    await m.run(0);
    expect(m.text()).toContain("Your expired sign-in could not be removed from secure storage.");
    expect(h.reloads()).toBe(0);
  });
});

describe("links resolved by the first snapshot", () => {
  it("opens a readable item link on Subjects; an unreadable one says so until dismissed", async () => {
    for (const [readable, outcome] of [
      [true, "open"],
      [false, "unavailable"],
    ] as const) {
      const h = signedIn();
      h.local.setItem(
        "orvanet.item-link.v1",
        JSON.stringify({ id: "i_one", api: "http://localhost:8080", account: null, expires: Date.now() + 60_000 }),
      );
      const m = await opened(h);
      expect(m.text()).toContain("Connecting to check access to the linked post…");
      const resolve = h.engines[0]!.linked!;
      act(() => resolve(readable ? ["i_one"] : []));
      expect(h.local.getItem("orvanet.item-link.v1")).toBeNull();
      expect(m.text()).not.toContain("Connecting to check access");
      if (outcome === "open") {
        expect(place(m)).toBe("subjects");
        expect(m.container.querySelector(".conv-page")).not.toBeNull();
      } else {
        expect(m.text()).toContain("This post is unavailable for this account.");
        act(() => (m.container.querySelector('[role="alert"] button') as HTMLButtonElement).click());
        expect(m.text()).not.toContain("This post is unavailable");
      }
      m.unmount();
      mounted = undefined;
    }
  });

  it("keeps an opened item link behind the placement step of a newcomer and shows the item once the step is left", async () => {
    // Joined yesterday, owns no subject, not the only one in the company: the placement step comes first.
    const joined = new Date(Date.now() - 86_400_000).toISOString();
    const h = signedIn({
      record: {
        meId: "p_ada",
        companyName: "Acme",
        seenFirstRun: true,
        people: [
          person("p_ada", { companyId: "c_acme", joinedAt: joined }),
          person("p_bo", { companyId: "c_acme", joinedAt: joined }),
        ],
        areas: [],
        items: [item("i_one", { companyId: "c_acme", senderId: "p_bo", ownerId: null, areaId: null })],
        events: [],
        pending: [],
      },
    });
    h.local.setItem(
      "orvanet.item-link.v1",
      JSON.stringify({ id: "i_one", api: "http://localhost:8080", account: null, expires: Date.now() + 60_000 }),
    );
    const m = await opened(h);
    act(() => h.engines[0]!.linked!(["i_one"]));
    expect(m.container.querySelector("main h1")?.textContent).toBe("Where do you fit in Acme?");
    expect(m.container.querySelector(".conv-page")).toBeNull();
    expect(h.local.getItem("orvanet.item-link.v1")).toBeNull();
    const skip = [...m.container.querySelectorAll("button")].find((b) => b.textContent === "Skip for now")!;
    act(() => skip.click());
    await m.run(0);
    expect(place(m)).toBe("subjects");
    expect(m.container.querySelector(FRAME)?.getAttribute("data-item")).toBe("i_one");
    expect(m.container.querySelector(".conv-page")).not.toBeNull();
  });

  it("deals with a review link first, then the item link in the same call: neither notice is left waiting", async () => {
    const h = signedIn();
    h.local.setItem(
      "orvanet.review-link.v1",
      JSON.stringify({ company: "c_other", api: "http://localhost:8080", account: null, expires: Date.now() + 60_000 }),
    );
    h.local.setItem(
      "orvanet.item-link.v1",
      JSON.stringify({ id: "i_one", api: "http://localhost:8080", account: null, expires: Date.now() + 60_000 }),
    );
    const m = await opened(h);
    expect(m.text()).toContain("Connecting to check access to the linked post…");
    act(() => h.engines[0]!.linked!(["i_one"]));
    expect(m.text()).toContain("This review link is unavailable for this account. Sign in to its company to open it.");
    expect(m.text()).not.toContain("Connecting to check access");
    expect(h.local.getItem("orvanet.review-link.v1")).toBeNull();
    expect(h.local.getItem("orvanet.item-link.v1")).toBeNull();
    expect(place(m)).toBe("subjects");
    expect(m.container.querySelector(".conv-page")).not.toBeNull();
  });
});

describe("events from the page and the shell", () => {
  it("handles clicked notifications by their tag and action where a talk can start", async () => {
    const h = signedIn({ talks: true });
    const m = await opened(h);
    act(() => h.store.set({}));
    for (const [tag, action, expected] of [
      [`call:${TALK}`, "decline", "queue"],
      [`talk:${TALK}`, null, "talks"],
      ["talk:tk_not-an-id", null, "queue"],
      [`talk-task:${TALK}`, null, "talks"],
      [null, null, "queue"],
    ] as const) {
      await send("orvanet:notification-open", { tag, action });
      expect([tag, place(m)]).toEqual([tag, expected]);
    }
  });

  it("shows My queue for a talk's notification where no talk can start", async () => {
    const h = signedIn();
    const m = await opened(h);
    for (const tag of [`talk:${TALK}`, `talk-task:${TALK}`, `call:${TALK}`]) {
      await press("m");
      expect(place(m)).toBe("subjects");
      await send("orvanet:notification-open", { tag, action: null });
      expect([tag, place(m)]).toEqual([tag, "queue"]);
    }
  });

  it("shows My queue's own list on a click, also when the sent list was the last view of the work place", async () => {
    const h = signedIn();
    const m = await opened(h);
    act(() => h.store.set({ workView: { "c_acme:p_ada": "posts" } }));
    await send("orvanet:notification-open", { tag: "talk:tk_not-an-id", action: null });
    await m.run(20);
    expect(place(m)).toBe("queue");
    expect(h.store.get().workView).toEqual({ "c_acme:p_ada": "queue" });
    expect(m.container.querySelector('[role="tab"][aria-selected="true"]')?.textContent).toBe("My queue");
  });

  it("opens a talk asked for by another talk only when its id is sound", async () => {
    const h = signedIn();
    const m = await opened(h);
    await send("orvanet:talk-open", { talkId: "../../etc" });
    expect(place(m)).toBe("queue");
    await send("orvanet:talk-open", { talkId: TALK });
    expect(place(m)).toBe("talks");
  });

  it("opens the Box on the shell's request, except while an update installs", async () => {
    const h = signedIn();
    let openBox: () => void = () => {};
    h.deps.platform.onOpenBox = vi.fn(async (handler: () => void) => {
      openBox = handler;
      return () => {};
    });
    const m = await opened(h);
    vi.mocked(h.deps.platform.isUpdateInstalling).mockReturnValue(true);
    act(() => openBox());
    expect(overlay(m)).toBe("none");
    vi.mocked(h.deps.platform.isUpdateInstalling).mockReturnValue(false);
    act(() => openBox());
    expect(overlay(m)).toBe("box");
  });

  it("turns keys into the table's moves, and leaves typing alone", async () => {
    const h = signedIn();
    const m = await opened(h);
    await press(",", { ctrlKey: true });
    expect(overlay(m)).toBe("settings");
    expect(h.deps.api.getMap).toHaveBeenCalledTimes(1);
    await press("Escape");
    expect(overlay(m)).toBe("none");
    const field = document.createElement("input");
    m.container.append(field);
    await press("?", {}, field);
    expect(overlay(m)).toBe("none");
    await press("?");
    expect(overlay(m)).toBe("shortcuts");
  });

  // Ada's own open item, reopened from this tab's saved place; each layer is opened as a person would.
  it.each([
    ["the snooze sheet", "Snooze"],
    ['the "Not mine" sheet', "Not mine"],
    ["the hand-over dialog", "Give to…"],
    ["Settings", "Ctrl+,"],
  ])("closes only %s with Escape over an item's page, and the page with the next Escape", async (_layer, how) => {
    const h = signedIn();
    // Settings refreshes the company map: the service's holds Ada.
    h.deps.api.getMap = vi.fn(async () => ({ areas: [], people: [ada], settings: null }));
    h.session.setItem(
      "orvanet.place.v1",
      JSON.stringify({ person: "p_ada", company: "c_acme", nav: "queue", talk: null, item: "i_one" }),
    );
    const m = await opened(h);
    const main = () => m.container.querySelector<HTMLElement>(".frame")!;
    const page = () => document.querySelector(".conv-page");
    const layers = () => document.querySelectorAll('[role="dialog"]').length;
    expect([main().getAttribute("data-item"), page() !== null, layers()]).toEqual(["i_one", true, 0]);
    const button = (name: string) =>
      [...document.querySelectorAll("button")].find(
        (b) => b.textContent === name || b.getAttribute("aria-label") === name,
      )!;
    if (how === "Ctrl+,") await press(",", { ctrlKey: true });
    else if (how === "Give to…") {
      await press("Enter", {}, button("More actions"));
      act(() => (document.querySelector('[role="menuitem"]:not([aria-disabled])') as HTMLElement | null)?.focus());
      act(() =>
        [...document.querySelectorAll('[role="menuitem"]')]
          .find((i) => i.textContent === how)!
          .dispatchEvent(new MouseEvent("click", { bubbles: true })),
      );
    } else act(() => button(how).click());
    await m.run(0);
    expect(layers()).toBe(1);
    // Where the key lands: the layer that took the focus, as a person's key press does.
    await press("Escape", {}, document.activeElement ?? document.body);
    await m.run(0);
    expect([layers(), main().getAttribute("data-overlay"), main().getAttribute("data-item"), page() !== null]).toEqual([
      0,
      "none",
      "i_one",
      true,
    ]);
    // Focus went back to the button that opened the layer, whose tooltip would take an Escape of its own.
    act(() => (document.activeElement as HTMLElement | null)?.blur());
    await press("Escape", {}, document.body);
    expect([main().getAttribute("data-item"), page()]).toEqual(["", null]);
  });

  it("says so when the company map cannot be refreshed for Settings", async () => {
    const h = signedIn();
    h.deps.api.getMap = vi.fn(async () => {
      throw new Error("offline");
    });
    const m = await opened(h);
    await press(",", { metaKey: true });
    await m.run(0);
    expect(m.text()).toContain("Company settings could not be refreshed. Changes need a connection.");
  });
});

describe("a return from connecting the company's directory", () => {
  const account = "http://localhost:8080:c_acme:p_ada";
  it.each([
    ["connections", "connections"],
    ["onboarding", "queue"],
    ["map", "people"],
  ])("started from %s shows %s, once", async (location, shown) => {
    const h = signedIn({ address: "/?orvanet_connection=1&keep=1" });
    h.local.setItem(`orvanet.connection-location:${account}`, location);
    h.local.setItem(`orvanet.connection-pending:${account}`, JSON.stringify({ state: "s", at: Date.now() - 1000 }));
    const m = await opened(h);
    expect(place(m)).toBe(shown);
    expect(h.address.current).toBe("/?keep=1");
    expect(h.local.getItem(`orvanet.connection-pending:${account}`)).toBeNull();
  });

  it("ignores a pending connection older than 15 minutes", async () => {
    const h = signedIn();
    h.local.setItem(`orvanet.connection-location:${account}`, "connections");
    h.local.setItem(
      `orvanet.connection-pending:${account}`,
      JSON.stringify({ state: "s", at: Date.now() - 16 * 60_000 }),
    );
    const m = await opened(h);
    expect(place(m)).toBe("queue");
  });
});

describe("the record across a remount", () => {
  it("arms the autosave again on each counted change, and writes a waiting save before a remount", async () => {
    const h = signedIn();
    const m = await opened(h);
    const armed = vi.mocked(h.deps.persistence.autosave).mock.calls.length;
    act(() => h.store.set({ personalPins: { "c_acme:p_ada": ["i_one"] } }));
    expect(vi.mocked(h.deps.persistence.autosave).mock.calls.length).toBe(armed + 1);
    act(() => h.store.set({ connectionStatus: "online" }));
    expect(vi.mocked(h.deps.persistence.autosave).mock.calls.length).toBe(armed + 1);
    expect(h.deps.persistence.flushPendingSaves).not.toHaveBeenCalled();
    await m.remount();
    expect(h.deps.persistence.flushPendingSaves).toHaveBeenCalledTimes(1);
    expect(h.engines).toHaveLength(2);
    expect(h.engines[0]!.stopped).toBe(1);
  });
});

describe("what a signed-in session starts", () => {
  it("refreshes the badge when what it counts changed, once the screen showing it is painted", async () => {
    const h = signedIn();
    const m = await opened(h);
    expect(h.deps.platform.refreshAppBadge).not.toHaveBeenCalled();
    // A field the badge does not count.
    act(() => h.store.set((s) => ({ items: s.items.map((i) => ({ ...i, body: "Reworded" })) })));
    await m.run(40);
    expect(h.deps.platform.refreshAppBadge).not.toHaveBeenCalled();
    act(() =>
      h.store.set((s) => ({ items: s.items.map((i) => ({ ...i, state: "done" as const, version: i.version + 1 })) })),
    );
    await m.run(40);
    expect(h.deps.platform.refreshAppBadge).toHaveBeenCalledTimes(1);
  });

  it("asks an administrator's AI budget now and every 10 minutes", async () => {
    const h = signedIn();
    const m = await opened(h);
    expect(h.deps.api.getAiBudget).toHaveBeenCalledTimes(1);
    await m.run(10 * 60_000);
    expect(h.deps.api.getAiBudget).toHaveBeenCalledTimes(2);
  });

  it("tells the service the device's own language instead of switching", async () => {
    localStorage.setItem("orvanet.language", "en");
    try {
      const h = signedIn();
      h.deps.api.getMap = vi.fn(async () => ({
        areas: [],
        people: [{ ...ada, language: "de" as const }],
        settings: null,
      }));
      const m = await opened(h);
      await press(",", { ctrlKey: true });
      await m.run(0);
      expect(h.deps.api.tellLanguage).toHaveBeenCalledWith(ADA.token, "en");
    } finally {
      localStorage.removeItem("orvanet.language");
    }
  });
});

describe("state the frame reads", () => {
  it("calls a connection steadily offline only after 4 s, and clears it at once", async () => {
    const { renderHook } = await import("@testing-library/react");
    const { useSteadyOffline } = await import("../../src/app/effects/connection");
    const h = harness();
    let steady = false;
    const view = renderHook(
      ({ status }: { status: "online" | "offline" }) =>
        useSteadyOffline({
          state: { connectionStatus: status },
          deps: h.deps,
          setSteadyOffline: (v: boolean) => void (steady = v),
        } as never),
      { initialProps: { status: "offline" as "online" | "offline" } },
    );
    await act(async () => void (await vi.advanceTimersByTimeAsync(3_000)));
    view.rerender({ status: "online" });
    await act(async () => void (await vi.advanceTimersByTimeAsync(5_000)));
    expect(steady).toBe(false);
    view.rerender({ status: "offline" });
    await act(async () => void (await vi.advanceTimersByTimeAsync(4_000)));
    expect(steady).toBe(true);
    view.rerender({ status: "online" });
    expect(steady).toBe(false);
    view.unmount();
  });

  it.each([
    ["at once when the service stopped answering 5 s before", 5_000, 0],
    ["after the rest of the 4 s when it stopped 2.5 s before", 2_500, 1_500],
  ])("calls it steadily offline %s", async (_name, ago, wait) => {
    const { renderHook } = await import("@testing-library/react");
    const { useSteadyOffline } = await import("../../src/app/effects/connection");
    const h = harness();
    let steady = false;
    const since = h.deps.clock.now() - ago;
    const view = renderHook(() =>
      useSteadyOffline({
        state: { connectionStatus: "offline", offlineSince: since },
        deps: h.deps,
        setSteadyOffline: (v: boolean) => void (steady = v),
      } as never),
    );
    if (wait > 0) {
      await act(async () => void (await vi.advanceTimersByTimeAsync(wait - 10)));
      expect(steady).toBe(false);
    }
    await act(async () => void (await vi.advanceTimersByTimeAsync(10)));
    expect(steady).toBe(true);
    view.unmount();
  });

  it("takes focus hours from the service and from Settings only when they are sound", async () => {
    const { renderHook } = await import("@testing-library/react");
    const { useFocusHours } = await import("../../src/app/effects/session");
    const h = harness();
    h.deps.api.getEmailNotificationPreferences = vi.fn(async () => ({
      preferences: { workEmail: true, replyEmail: true, focusHours: { start: "25:00", end: "08:00", weekends: true } },
      available: true,
      delivery: { pending: 0, accepted: 0, unknown: 0, failed: 0 },
    }));
    const seen: unknown[] = [];
    const view = renderHook(() =>
      useFocusHours({ session: ADA, deps: h.deps, setFocusHours: (v: unknown) => void seen.push(v) } as never),
    );
    await act(async () => void (await vi.advanceTimersByTimeAsync(0)));
    expect(seen).toEqual([null, null]);
    await send("orvanet:focus-hours", { start: "12:00", end: "13:00", weekends: false });
    await send("orvanet:focus-hours", "garbage");
    expect(seen.slice(2)).toEqual([{ start: "12:00", end: "13:00", weekends: false }, null]);
    view.unmount();
  });
});

describe("effects that move the navigation", () => {
  it("back from the onboarding step of a directory connection clears the search and the open item and closes overlays", async () => {
    const { renderHook } = await import("@testing-library/react");
    const { useConnectionReturn } = await import("../../src/app/effects/links");
    const { initialNav } = await import("../../src/app/navigation");
    const h = harness({ address: "/?orvanet_connection=1" });
    const account = "http://localhost:8080:c_acme:p_ada";
    h.local.setItem(`orvanet.connection-location:${account}`, "onboarding");
    let nav = { ...initialNav("sent"), overlay: "settings" as const, openItemId: "i_one", designQuery: "lease" };
    const navigate = (patch: unknown) => {
      nav = {
        ...nav,
        ...(typeof patch === "function"
          ? (patch as (n: typeof nav) => Partial<typeof nav>)(nav)
          : (patch as Partial<typeof nav>)),
      };
    };
    const view = renderHook(() =>
      useConnectionReturn({ session: ADA, draftAccount: account, deps: h.deps, navigate } as never),
    );
    expect([nav.designNav, nav.overlay, nav.openItemId, nav.designQuery]).toEqual(["sent", "none", null, null]);
    expect(h.address.current).toBe("/");
    view.unmount();
  });

  it("moves a selected talk whose kind arrives late with the list to its page, and drops it only when the person moves away", async () => {
    const { renderHook } = await import("@testing-library/react");
    const { useTalkPageKind } = await import("../../src/app/effects/talks");
    const navigated: unknown[] = [];
    const cleared: unknown[] = [];
    const brainstorm = [
      {
        id: TALK,
        kind: "brainstorm" as const,
        title: "Offsite",
        unread: 0,
        muted: false,
        mentionsMe: false,
        asksForMe: false,
      },
    ];
    const view = renderHook(
      ({ place, list }: { place: string; list: typeof brainstorm }) =>
        useTalkPageKind(
          {
            talkId: TALK,
            nav: { designNav: place },
            navigate: (p: unknown) => navigated.push(p),
            setTalkId: (id: unknown) => cleared.push(id),
          } as never,
          list,
        ),
      { initialProps: { place: "talks", list: [] as typeof brainstorm } },
    );
    view.rerender({ place: "talks", list: brainstorm });
    expect(navigated).toEqual([{ designNav: "brainstorm" }]);
    expect(cleared).toEqual([]);
    view.rerender({ place: "brainstorm", list: brainstorm });
    view.rerender({ place: "talks", list: brainstorm });
    expect(cleared).toEqual([null]);
    view.unmount();
  });
});

describe("the update notice", () => {
  it("offers the install, covers the window while it runs, and offers the restart", async () => {
    const h = signedIn();
    let report: (state: never) => void = () => {};
    h.deps.platform.watchForUpdates = vi.fn((r) => ((report = r as never), () => {}));
    let finish: () => void = () => {};
    h.deps.platform.installAvailableUpdate = vi.fn(async (before, r) => {
      r({ status: "installing", version: "2.0.0" });
      await before();
      await new Promise<void>((resolve) => (finish = resolve));
      r({ status: "installed", version: "2.0.0" });
    });
    const m = await opened(h);
    act(() => report({ status: "downloading", version: "2.0.0" } as never));
    expect(m.text()).not.toContain("An update is ready.");
    act(() =>
      report({
        status: "ready",
        version: "2.0.0",
        error: "The update could not be installed. Your work was kept.",
      } as never),
    );
    expect(m.text()).toContain("An update is ready. Installing may close Orvanet.");
    expect(m.container.querySelector('[role="alert"]')!.textContent).toBe(
      "The update could not be installed. Your work was kept.",
    );
    await act(async () => (m.container.querySelector(".frame-update button") as HTMLButtonElement).click());
    const cover = document.querySelector(".install-cover") as HTMLElement;
    expect(cover.textContent).toBe("Installing update. Please keep Orvanet open.");
    expect(document.activeElement).toBe(cover);
    expect((m.container.querySelector(".frame") as HTMLElement & { inert: boolean }).inert).toBe(true);
    expect(m.text()).toContain("Preparing the update…");
    expect(h.deps.platform.prepareForUpdate).toHaveBeenCalledWith(h.store);
    await act(async () => finish());
    expect(document.querySelector(".install-cover")).toBeNull();
    expect(m.text()).toContain("Update installed.");
    await act(async () => (m.container.querySelector(".frame-update button") as HTMLButtonElement).click());
    expect(h.deps.platform.relaunchApp).toHaveBeenCalled();
  });
});
