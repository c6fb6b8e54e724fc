// The controller mounted with its frame: what each screen is handed reaches the person using it.
import { act, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { ScreenWatch } from "../../src/app/deps";
import type { State } from "../../src/core/state";
import {
  frameOf,
  harness,
  mountApp,
  placeOf,
  type Harness,
  type HarnessOptions,
  type Mounted,
} from "../support/controller-harness";
import { requiredMarks } from "../support/fields";
import { area, item, person } from "../support/fixtures";
import { fakeListLayout } from "../support/list-layout";

vi.setConfig({ testTimeout: 30_000 });
fakeListLayout(2000, 80);

// jsdom has no ResizeObserver (the conversation page watches its composer).
globalThis.ResizeObserver ??= class {
  observe() {}
  unobserve() {}
  disconnect() {}
} as unknown as typeof ResizeObserver;

let mounted: Mounted | undefined;
beforeEach(() => void vi.useFakeTimers());
afterEach(() => {
  mounted?.unmount();
  mounted = undefined;
  vi.useRealTimers();
  sessionStorage.clear();
  localStorage.clear();
});

const ACCOUNT = "http://localhost:8080:c_acme:p_ada";

/** Ada, an administrator of Acme who owns Finance; Bo sends her work. */
function record(extra: Partial<State> = {}): Partial<State> {
  return {
    meId: "p_ada",
    companyName: "Acme",
    seenFirstRun: true,
    people: [
      person("p_ada", { companyId: "c_acme", name: "Ada", isAdmin: true, joinedAt: "2020-01-01T00:00:00.000Z" }),
      person("p_bo", { companyId: "c_acme", name: "Bo", joinedAt: "2020-01-01T00:00:00.000Z" }),
    ],
    areas: [
      area("a_fin", { companyId: "c_acme", name: "Finance", ownerId: "p_ada", ownerIds: ["p_ada"] }),
      area("a_fac", { companyId: "c_acme", name: "Facilities", ownerId: "p_bo", ownerIds: ["p_bo"] }),
    ],
    items: [
      item("i_one", {
        companyId: "c_acme",
        senderId: "p_bo",
        ownerId: "p_ada",
        areaId: "a_fin",
        body: "Pay the cleaning invoice",
      }),
    ],
    events: [],
    pending: [],
    ...extra,
  };
}

function signedIn(options: HarnessOptions & { width?: number } = {}): Harness {
  const h = harness({ record: record(), ...options });
  const width = options.width ?? 1024;
  const watch: ScreenWatch = { wide: () => width >= 760, reducedMotion: () => false, onWidth: () => () => {} };
  h.deps.screen = watch;
  // The company map the service answers: the people and subjects the device already has.
  h.deps.api.getMap = vi.fn(async () => ({ areas: h.store.get().areas, people: h.store.get().people, settings: null }));
  return h;
}

async function opened(h: Harness): Promise<Mounted> {
  mounted = await mountApp(h);
  await mounted.run(20);
  return mounted;
}

const frame = frameOf;
const place = placeOf;
// Async, so that what a key starts (Settings refreshes the company map) has answered before the test looks.
const press = (key: string, init: KeyboardEventInit = {}) =>
  act(
    async () =>
      void window.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true, ...init })),
  );
const click = async (element: Element) => act(async () => void fireEvent.click(element));

async function openBox(m: Mounted) {
  await press(" ", { ctrlKey: true });
  await m.run(0);
  expect(frame(m).getAttribute("data-overlay")).toBe("box");
  return screen.getByRole("dialog", { name: "New request" });
}

describe("the Box of a company's new owner", () => {
  const EXAMPLES = ["Please book the meeting room for Friday", "Our printer is out of toner"];
  function newOwner(options: HarnessOptions & { width?: number } = {}): Harness {
    const h = signedIn(options);
    h.session.setItem("orvanet.first-request", "p_ada");
    sessionStorage.setItem("orvanet.first-examples", JSON.stringify(EXAMPLES));
    return h;
  }

  it("offers the first-request examples, and a chosen one becomes the text", async () => {
    const m = await opened(newOwner());
    const box = await openBox(m);
    const group = within(box).getByRole("group", { name: "Try one of these" });
    expect(
      within(group)
        .getAllByRole("button")
        .map((b) => b.textContent),
    ).toEqual(EXAMPLES);
    await click(within(group).getByRole("button", { name: EXAMPLES[1] }));
    expect((within(box).getByRole("textbox", { name: "What do you need?" }) as HTMLTextAreaElement).value).toBe(
      EXAMPLES[1],
    );
  });

  it("on a narrow window, closing the receipt ends the first request: no examples again, and the queue follows, never a directory step this version cannot keep", async () => {
    localStorage.setItem(`orvanet.connect-company:${ACCOUNT}`, "pending");
    const h = newOwner({ width: 700 });
    const m = await opened(h);
    const box = await openBox(m);
    fireEvent.change(within(box).getByRole("textbox", { name: "What do you need?" }), {
      target: { value: EXAMPLES[0] },
    });
    await click(within(box).getByRole("button", { name: "Send" }));
    await m.run(0);
    const receipt = screen.getByRole("dialog", { name: /./ });
    await click(
      within(receipt)
        .getAllByRole("button", { name: "Close" })
        .find((b) => b.textContent === "Close")!,
    );
    await m.run(0);
    // An account an older version marked for the directory step goes straight on to the frame.
    expect(m.container.querySelector(".frame")).not.toBeNull();
    expect(m.container.querySelector("#connect-step-title")).toBeNull();
    expect(m.container.textContent).not.toContain("Connect your company directory");
    expect(sessionStorage.getItem("orvanet.first-examples")).toBeNull();
  });
});

describe("talks in a build without a talk service", () => {
  it("offer no talk from the Box and no talk places in the sidebar", async () => {
    const m = await opened(signedIn());
    const sidebar = m.container.querySelector(".frame-sidebar")!;
    expect(within(sidebar as HTMLElement).queryByRole("button", { name: /^Talks/ })).toBeNull();
    expect(within(sidebar as HTMLElement).queryByRole("button", { name: /^Brainstorm/ })).toBeNull();
    const box = await openBox(m);
    fireEvent.change(within(box).getByRole("textbox", { name: "What do you need?" }), {
      target: { value: "Plan the offsite" },
    });
    expect(within(box).queryByRole("button", { name: "Start a talk instead" })).toBeNull();
    expect(within(box).queryByRole("button", { name: "Brainstorm instead" })).toBeNull();
  });

  // One answer to whether a talk can start decides every place that offers one.
  it.each([
    ["this build", undefined, false],
    ["a build where a talk can start", true, true],
  ] as const)(
    "follow one answer in %s: the Box, the sidebar, the setup list's talk step and the Subjects overview's trends",
    async (_build, talks, available) => {
      const m = await opened(signedIn({ record: record({ items: [] }), ...(talks === undefined ? {} : { talks }) }));
      const sidebar = m.container.querySelector(".frame-sidebar") as HTMLElement;
      const talkPlaces = ["Talks", "Brainstorm"].filter(
        (name) => within(sidebar).queryByRole("button", { name: new RegExp(`^${name}`) }) !== null,
      );
      const setup = m.container.querySelector(".queue-setup") as HTMLElement;
      const talkStep = [...setup.querySelectorAll("li")].find((li) =>
        li.textContent?.startsWith("Start a talk with your team"),
      )!;
      const stepOffered = within(talkStep).queryByRole("button", { name: "Open Talks" }) !== null;
      // Subjects and people are done; the first request, and a talk where one can start, are left.
      const counted = setup.textContent?.includes(available ? "2 of 4 done" : "2 of 3 done");
      await click(within(sidebar).getByRole("button", { name: /^Subjects/ }));
      await m.run(20);
      const trends = m.container.querySelector(".subjects .progress-trend") !== null;
      const box = await openBox(m);
      fireEvent.change(within(box).getByRole("textbox", { name: "What do you need?" }), {
        target: { value: "Plan the offsite" },
      });
      const boxOffers = ["Start a talk instead", "Brainstorm instead"].filter(
        (name) => within(box).queryByRole("button", { name }) !== null,
      );
      expect({ talkPlaces, stepOffered, counted, trends, boxOffers }).toEqual({
        talkPlaces: available ? ["Talks", "Brainstorm"] : [],
        stepOffered: available,
        counted: true,
        trends: available,
        boxOffers: available ? ["Start a talk instead", "Brainstorm instead"] : [],
      });
    },
  );

  it("where a talk can start, the Box offers one and closes onto its page", async () => {
    const m = await opened(signedIn({ talks: true }));
    const box = await openBox(m);
    fireEvent.change(within(box).getByRole("textbox", { name: "What do you need?" }), {
      target: { value: "Plan the offsite" },
    });
    await click(within(box).getByRole("button", { name: "Brainstorm instead" }));
    await m.run(0);
    expect(frame(m).getAttribute("data-overlay")).toBe("none");
    expect(place(m)).toBe("brainstorm");
  });
});

describe("the introduction and the setup list", () => {
  const button = (m: Mounted, name: string) =>
    [...m.container.querySelectorAll("button")].find((b) => b.textContent === name)!;
  const setup = (m: Mounted) => m.container.querySelector(".queue-setup") as HTMLElement | null;

  it("name and count the same subjects: the catch-all is neither named nor counted", async () => {
    const h = signedIn({
      record: record({
        seenFirstRun: false,
        areas: [
          area("a_fin", { companyId: "c_acme", name: "Finance", ownerId: "p_ada", ownerIds: ["p_ada"] }),
          area("a_gen", {
            companyId: "c_acme",
            name: "General",
            ownerId: "p_ada",
            ownerIds: ["p_ada"],
            catchAll: true,
          }),
        ],
      }),
    });
    const m = await opened(h);
    await click(button(m, "Next"));
    const named = [...m.container.querySelectorAll(".onboarding-subject-names li")].map((li) => li.textContent);
    expect(named).toEqual(["Finance"]);
    await click(button(m, "Next"));
    await click(button(m, "Start working"));
    await m.run(0);
    expect(setup(m)!.textContent).toContain("You own 1 subject.");
  });

  it("leaves the steps this version cannot do out of the count, says so, and can be finished", async () => {
    const h = signedIn({ record: record({ items: [] }) });
    const m = await opened(h);
    const list = setup(m)!;
    for (const title of ["Connect Slack or Outlook", "Start a talk with your team"]) {
      const step = [...list.querySelectorAll("li")].find((li) => li.textContent?.startsWith(title))!;
      expect(step.textContent).toBe(`${title}Not available in this version of Orvanet.`);
      expect(step.querySelector("button")).toBeNull();
    }
    // Subjects and people are done; the first request is what is left of three.
    expect(list.textContent).toContain("2 of 3 done");
    act(() =>
      h.store.set((s) => ({
        items: [
          item("i_sent", {
            companyId: "c_acme",
            senderId: "p_ada",
            ownerId: "p_bo",
            areaId: "a_fac",
            type: "request",
            visibility: "public",
            body: "Fix the door",
          }),
        ],
        people: s.people,
      })),
    );
    await m.run(0);
    expect(setup(m)).toBeNull();
    expect(m.text()).toContain("Setup finished. Your company is ready for requests.");
  });
});

describe("the Subjects pane is sent to a subject", () => {
  const selected = (m: Mounted) => m.container.querySelector(".subjects-row[aria-current='true']")?.textContent ?? null;
  const detail = (m: Mounted) =>
    m.container.querySelector(".subjects-detail h2, .subjects-detail h1, .subjects h2")?.textContent ?? null;
  const shownItem = (m: Mounted) =>
    m.container.querySelector(".subjects-item[aria-current='true']")?.textContent ?? null;
  const openMenu = (name: string) => fireEvent.keyDown(screen.getByRole("button", { name }), { key: "Enter" });

  it("by a search hit on a subject", async () => {
    const m = await opened(signedIn());
    fireEvent.change(screen.getByRole("searchbox", { name: "Search" }), { target: { value: "Facil" } });
    await m.run(0);
    const hit = [...m.container.querySelectorAll(".frame-search__hit")].find((b) =>
      b.textContent?.startsWith("Facilities"),
    )!;
    await click(hit);
    await m.run(20);
    expect(place(m)).toBe("subjects");
    expect(selected(m)).toContain("Facilities");
  });

  it("by a subject chosen among the search results", async () => {
    const m = await opened(signedIn());
    fireEvent.change(screen.getByRole("searchbox", { name: "Search" }), { target: { value: "Facil" } });
    await m.run(0);
    const results = m.container.querySelector(".frame-index__subjects") as HTMLElement;
    await click(within(results).getByRole("button", { name: "Facilities" }));
    await m.run(20);
    expect(place(m)).toBe("subjects");
    expect(selected(m)).toContain("Facilities");
  });

  it("by the queue card that took the person's attention, with its item marked", async () => {
    const m = await opened(signedIn());
    const card = screen.getByRole("article", { name: "Pay the cleaning invoice" });
    await act(async () => void fireEvent.pointerEnter(card));
    await click(
      [...m.container.querySelectorAll(".frame-sidebar button")].find((b) => b.textContent?.startsWith("Subjects"))!,
    );
    await m.run(20);
    expect(selected(m)).toContain("Finance");
    expect(shownItem(m)).toContain("Pay the cleaning invoice");
  });

  it('by "Open subject" on an item page, with the item marked in it', async () => {
    const m = await opened(signedIn());
    await click(screen.getAllByText("Pay the cleaning invoice")[0]!);
    await m.run(0);
    openMenu("More actions");
    await click(screen.getByRole("menuitem", { name: "Open subject" }));
    await m.run(20);
    expect(place(m)).toBe("subjects");
    expect(frame(m).getAttribute("data-item")).toBe("");
    expect(selected(m)).toContain("Finance");
    expect(shownItem(m)).toContain("Pay the cleaning invoice");
  });

  it('by a queue card\'s "Show on the map", and "Add subject" selects the new one', async () => {
    const h = signedIn();
    h.deps.company = {
      api: {
        addArea: vi.fn(async (_token: string, area: Record<string, unknown>) => ({ area: { ...area } })),
      } as never,
      downloadJson: vi.fn(async () => ""),
    };
    const m = await opened(h);
    openMenu("More actions for Pay the cleaning invoice");
    await click(screen.getByRole("menuitem", { name: "Show on the map" }));
    await m.run(20);
    expect(place(m)).toBe("subjects");
    expect(selected(m)).toContain("Finance");
    expect(shownItem(m)).toContain("Pay the cleaning invoice");

    await click(
      within(m.container.querySelector(".subjects") as HTMLElement).getAllByRole("button", { name: "Add subject" })[0]!,
    );
    const dialog = screen.getByRole("dialog", { name: "Add subject" });
    fireEvent.change(within(dialog).getByRole("textbox", { name: "Subject name" }), { target: { value: "Travel" } });
    await click(within(dialog).getByRole("button", { name: "Create subject" }));
    await m.run(20);
    expect(selected(m)).toContain("Travel");
    expect(detail(m)).toContain("Travel");
  });
});

describe("My queue hands its work on", () => {
  const openMenu = (name: string) => fireEvent.keyDown(screen.getByRole("button", { name }), { key: "Enter" });
  const held = item("i_held", {
    companyId: "c_acme",
    senderId: "p_ada",
    ownerId: null,
    areaId: null,
    state: "needs_routing",
    body: "Book a van for the move",
  });

  it("lets the sender of a held request choose its subject, or create one, from its card", async () => {
    const h = signedIn({ record: record({ items: [held] }) });
    const addArea = vi.fn(async (_token: string, area: Record<string, unknown>) => ({ area: { ...area } }));
    h.deps.company = {
      api: { addArea, getMap: vi.fn(async () => ({ areas: [], people: [], settings: null })) } as never,
      downloadJson: vi.fn(async () => ""),
    };
    const m = await opened(h);
    const reassign = () =>
      h.store
        .get()
        .pending.filter((op) => op.itemId === "i_held" && op.kind === "reassign")
        .map((op) => op.payload?.areaId);

    openMenu("More actions for Book a van for the move");
    await click(screen.getByRole("menuitem", { name: "Choose a subject…" }));
    await click(
      within(screen.getByRole("dialog", { name: "Choose a subject" })).getByRole("button", { name: /Facilities/ }),
    );
    await m.run(0);
    expect(reassign()).toEqual(["a_fac"]);

    openMenu("More actions for Book a van for the move");
    await click(screen.getByRole("menuitem", { name: "New subject for this" }));
    const dialog = screen.getByRole("dialog", { name: "New subject for this" });
    fireEvent.change(within(dialog).getByRole("textbox", { name: "Subject name" }), { target: { value: "Moving" } });
    await click(within(dialog).getByRole("button", { name: "Create" }));
    await m.run(0);
    expect(addArea).toHaveBeenCalledTimes(1);
    const created = addArea.mock.calls[0]![1] as { id: string; name: string; ownerIds: string[] };
    expect([created.name, created.ownerIds]).toEqual(["Moving", ["p_ada"]]);
    expect(reassign()).toEqual([created.id]);
  });

  it("says when the queue is scrolled: the top bar lifts off the list", async () => {
    const m = await opened(signedIn());
    const list = m.container.querySelector(".queue-place .ui-vlist") as HTMLElement;
    list.scrollTop = 120;
    fireEvent.scroll(list);
    await m.run(0);
    expect(frame(m).hasAttribute("data-scrolled")).toBe(true);
    list.scrollTop = 0;
    fireEvent.scroll(list);
    await m.run(0);
    expect(frame(m).hasAttribute("data-scrolled")).toBe(false);
  });
});

describe("the journey map of a held request", () => {
  // Sent from the Box; the service held it without a subject and suggested one.
  async function onMap(h: Harness): Promise<Mounted> {
    const m = await opened(h);
    const box = await openBox(m);
    fireEvent.change(within(box).getByRole("textbox", { name: "What do you need?" }), {
      target: { value: "Book a van for the move" },
    });
    await click(within(box).getByRole("button", { name: "Send" }));
    await m.run(0);
    expect(place(m)).toBe("subjects");
    act(() =>
      h.store.set((s) => ({
        pending: [],
        items: s.items.map((i) =>
          i.body === "Book a van for the move"
            ? { ...i, suggestedSubject: { name: "Moving", parentId: null, source: "basic" as const } }
            : i,
        ),
      })),
    );
    await m.run(0);
    return m;
  }

  it("says why a subject chosen on it was not taken", async () => {
    const h = signedIn();
    const m = await onMap(h);
    h.deps.persistence.save = vi.fn(async () => {
      throw new Error("Secure storage is busy.");
    });
    await click(screen.getByRole("button", { name: "Send to Facilities" }));
    await m.run(0);
    expect(m.container.querySelector(".frame-notice--transient")?.textContent).toBe("Secure storage is busy.");
  });

  it("creates a suggested subject that names no owners with none", async () => {
    const h = signedIn();
    const addArea = vi.fn(async (_token: string, area: Record<string, unknown>) => ({ area: { ...area } }));
    h.deps.company = { api: { addArea } as never, downloadJson: vi.fn(async () => "") };
    const m = await onMap(h);
    await click(
      within(m.container.querySelector(".journey") as HTMLElement).getByRole("button", {
        name: "Create it and send the request there",
      }),
    );
    await m.run(0);
    expect(addArea).toHaveBeenCalledTimes(1);
    expect(addArea.mock.calls[0]![1]).toMatchObject({ name: "Moving", ownerId: null, ownerIds: [] });
  });
});

describe("pictures and confirmations in the frame", () => {
  // The service's profile pictures, all one PNG; every other request goes where it went. Returns the restore.
  async function servePictures(asked: (url: string) => void = () => {}): Promise<() => void> {
    const { currentTransport, setTransport } = await import("../../src/core/api/config");
    const before = currentTransport();
    setTransport({
      ...before,
      fetch: async (url, init) => {
        if (!String(url).endsWith("/profile-image")) return before.fetch(url, init);
        asked(String(url));
        return new Response(new Uint8Array([137, 80, 78, 71]), {
          status: 200,
          headers: { "content-type": "image/png" },
        });
      },
    });
    return () => setTransport(before);
  }

  it("shows the service's pictures of people, also one's own right after it changed", async () => {
    const h = signedIn();
    const m = await opened(h);
    const asked: string[] = [];
    const restore = await servePictures((url) => asked.push(url));
    act(() =>
      h.store.set((s) => ({ people: s.people.map((p) => (p.id === "p_bo" ? { ...p, avatarVersion: "2" } : p)) })),
    );
    await click(
      [...m.container.querySelectorAll(".frame-sidebar button")].find((b) => b.textContent?.startsWith("People"))!,
    );
    await m.run(0);
    const pictures = () => [...m.container.querySelectorAll(".people-row img")].map((img) => img.getAttribute("src"));
    expect(pictures()).toEqual(["data:image/png;base64,iVBORw=="]);
    act(() =>
      h.store.set((s) => ({
        people: s.people.map((p) => (p.id === "p_ada" ? { ...p, avatarVersion: "7" } : p)),
        profilePhotos: { p_ada: "" },
      })),
    );
    await m.run(0);
    expect(pictures()).toHaveLength(2);
    expect(asked).toEqual([
      "http://localhost:8080/people/p_bo/profile-image",
      "http://localhost:8080/people/p_ada/profile-image",
    ]);
    restore();
  });

  it("shows the owners' pictures in the owner editor", async () => {
    const h = signedIn();
    const m = await opened(h);
    const restore = await servePictures();
    act(() =>
      h.store.set((s) => ({ people: s.people.map((p) => (p.id === "p_bo" ? { ...p, avatarVersion: "2" } : p)) })),
    );
    await press("m");
    await m.run(0);
    const chips = [...m.container.querySelectorAll(".owners-chip")].map((chip) => [
      chip.textContent,
      chip.querySelector("img")?.getAttribute("src") ?? null,
    ]);
    // Facilities is Bo's, shown with Bo's picture; Finance is Ada's, who has none: an initial.
    expect(chips).toEqual([
      ["Bo", "data:image/png;base64,iVBORw=="],
      ["AAda", null],
    ]);
    restore();
  });

  it("keeps a picture the service refuses, offering to send it again from Settings", async () => {
    const h = signedIn();
    let refuse = true;
    let refusal: Error | undefined;
    const setProfilePhoto = vi.fn(async (_token: string, _photo: unknown) => {
      if (refuse) throw refusal;
      return { avatarVersion: "3" };
    });
    h.deps.company = {
      api: { setProfilePhoto, getMap: vi.fn(async () => ({ areas: [], people: [], settings: null })) } as never,
      downloadJson: vi.fn(async () => ""),
    };
    const m = await opened(h);
    // The service's refusal, as the client mounted above knows it.
    const { ApiError } = await import("../../src/core/api");
    refusal = new ApiError("That picture is too large.", 413);
    await press(",", { ctrlKey: true });
    await m.run(0);
    const sheet = screen.getByRole("dialog");
    const input = sheet.querySelector("input[type='file']") as HTMLInputElement;
    const bytes = new Uint8Array([137, 80, 78, 71]);
    // jsdom's files cannot hand over their bytes.
    const picture = Object.assign(new File([bytes], "me.png", { type: "image/png" }), {
      arrayBuffer: async () => bytes.buffer,
    });
    await act(async () => void fireEvent.change(input, { target: { files: [picture] } }));
    await m.run(0);
    expect(setProfilePhoto).toHaveBeenCalledTimes(1);
    expect(within(sheet).getByText("That picture is too large.")).toBeTruthy();
    expect(h.store.get().profilePhotoDraft).toEqual({ contentType: "image/png", base64: "iVBORw==" });
    refuse = false;
    await click(within(sheet).getByRole("button", { name: "Try again" }));
    await m.run(0);
    expect(setProfilePhoto.mock.calls.at(-1)?.[1]).toEqual({ contentType: "image/png", base64: "iVBORw==" });
    expect(h.store.get().profilePhotoDraft).toBeNull();
    expect(within(sheet).queryByRole("button", { name: "Try again" })).toBeNull();
  });

  it("confirms the company's settings once saved, after Settings has closed", async () => {
    const settings = { id: "c_acme", name: "Acme", timezone: "Europe/London", batchWindows: ["09:00"] };
    const h = signedIn({ record: record({ settings }) });
    const saveSettings = vi.fn(async (_token: string, next: typeof settings) => ({ settings: next }));
    h.deps.company = {
      api: { saveSettings, getMap: vi.fn(async () => ({ areas: [], people: [], settings: null })) } as never,
      downloadJson: vi.fn(async () => ""),
    };
    const m = await opened(h);
    await press(",", { ctrlKey: true });
    await m.run(0);
    const sheet = screen.getByRole("dialog");
    act(() => void fireEvent.mouseDown(within(sheet).getByRole("tab", { name: "Company" }), { button: 0 }));
    await click(within(sheet).getByRole("button", { name: "Save company settings" }));
    await m.run(0);
    expect(saveSettings).toHaveBeenCalledTimes(1);
    expect(frame(m).getAttribute("data-overlay")).toBe("none");
    expect(m.container.querySelector(".save-feedback")?.textContent).toContain("Company settings saved.");
  });
});

describe("leaving the owner editor another way than Done", () => {
  afterEach(async () => {
    const { setLanguage } = await import("../../src/copy");
    await act(async () => setLanguage("en"));
    localStorage.removeItem("orvanet.language");
  });

  /** The owner editor with Finance renamed to Money and nothing saved; the service's renames are recorded. */
  async function renamedUnsaved(refusal?: string) {
    const h = signedIn();
    const renameArea = vi.fn(async (_token: string, id: string, name: string) => {
      if (refusal) throw new (await import("../../src/core/api")).ApiError(refusal, 422);
      return { area: { ...h.store.get().areas.find((a) => a.id === id)!, name } };
    });
    h.deps.company = {
      api: { renameArea, getMap: vi.fn(async () => ({ areas: [], people: [], settings: null })) } as never,
      downloadJson: vi.fn(async () => ""),
    };
    const m = await opened(h);
    await press("m");
    await m.run(0);
    const row = [...m.container.querySelectorAll<HTMLElement>(".owners-row")].find((r) =>
      r.querySelector(".owners-row__name")?.textContent?.includes("Finance"),
    )!;
    fireEvent.change(within(row).getByRole("textbox", { name: "Subject name" }), { target: { value: "Money" } });
    return { h, m, renamed: () => renameArea.mock.calls.map((call) => [call[1], call[2]]) };
  }

  const exits: [string, (m: Mounted) => Promise<void>][] = [
    [
      'by "Open subject" on an item page',
      async (m) => {
        fireEvent.change(screen.getByRole("searchbox", { name: "Search" }), { target: { value: "cleaning" } });
        await m.run(0);
        await click(m.container.querySelector(".frame-search__hit")!);
        await m.run(0);
        fireEvent.keyDown(screen.getByRole("button", { name: "More actions" }), { key: "Enter" });
        await click(screen.getByRole("menuitem", { name: "Open subject" }));
      },
    ],
    [
      "by the journey of a request sent from the Box",
      async (m) => {
        const box = await openBox(m);
        fireEvent.change(within(box).getByRole("textbox", { name: "What do you need?" }), {
          target: { value: "Book a van for the move" },
        });
        await click(within(box).getByRole("button", { name: "Send" }));
      },
    ],
    [
      "by a language chosen in Settings, which draws the client anew",
      async (m) => {
        await import("../../src/copy/de");
        const sheet = await settings(m, "Appearance");
        await act(
          async () =>
            void fireEvent.change(within(sheet).getByRole("combobox", { name: "Language" }), {
              target: { value: "de" },
            }),
        );
        const { getLanguage } = await import("../../src/copy");
        for (let i = 0; i < 20 && getLanguage() !== "de"; i++) await m.run(10);
        await m.remount();
      },
    ],
  ];

  it.each(exits)("%s saves what was changed, as Done would", async (_exit, leave) => {
    const { m, renamed } = await renamedUnsaved();
    await leave(m);
    await m.run(20);
    expect(m.container.querySelector(".owners-editor")).toBeNull();
    expect(renamed()).toEqual([["a_fin", "Money"]]);
  });

  it("says so when what was changed is refused after the editor has gone", async () => {
    const { m, renamed } = await renamedUnsaved("That name is not allowed.");
    await exits[0]![1](m);
    await m.run(20);
    expect(renamed()).toEqual([["a_fin", "Money"]]);
    expect(m.container.querySelector(".owners-editor")).toBeNull();
    expect(m.container.querySelector(".ui-toast-region")?.textContent).toContain(
      "Some of your changes to subjects were not saved. That name is not allowed.",
    );
  });
});

describe("a language chosen in Settings", () => {
  afterEach(async () => {
    const { setLanguage } = await import("../../src/copy");
    await act(async () => setLanguage("en"));
    localStorage.removeItem("orvanet.language");
  });

  it("draws the client anew in that language with Settings open again on the section it was chosen in", async () => {
    const h = signedIn();
    const m = await opened(h);
    // The German tables load from their own chunk; loaded once here, the switch below finishes within the test's clock.
    await import("../../src/copy/de");
    await press(",", { ctrlKey: true });
    await m.run(0);
    const sheet = screen.getByRole("dialog");
    act(() => void fireEvent.mouseDown(within(sheet).getByRole("tab", { name: "Appearance" }), { button: 0 }));
    await act(
      async () =>
        void fireEvent.change(within(sheet).getByRole("combobox", { name: "Language" }), { target: { value: "de" } }),
    );
    const { getLanguage } = await import("../../src/copy");
    for (let i = 0; i < 20 && getLanguage() !== "de"; i++) await m.run(10);
    expect(getLanguage()).toBe("de");
    // The boot root draws the client anew for the new language.
    await m.remount();
    await m.run(20);
    expect(frame(m).getAttribute("data-overlay")).toBe("settings");
    const again = screen.getByRole("dialog");
    expect(within(again).getByRole("tab", { selected: true }).textContent).toBe("Darstellung");
    // Closed, it opens on its first section next time.
    await press("Escape");
    await press(",", { ctrlKey: true });
    expect(within(screen.getByRole("dialog")).getByRole("tab", { selected: true }).textContent).toBe("Profil");
  });
});

async function settings(m: Mounted, tab?: string) {
  await press(",", { ctrlKey: true });
  await m.run(0);
  const sheet = screen.getByRole("dialog");
  if (tab) act(() => void fireEvent.mouseDown(within(sheet).getByRole("tab", { name: tab }), { button: 0 }));
  await m.run(0);
  return sheet;
}

/** Settings on its notifications, with focus hours (none kept by the service yet) switched on. */
async function focusHours(m: Mounted) {
  const { setTransport } = await import("../../src/core/api");
  const answer = { preferences: { workEmail: true, replyEmail: true, focusHours: null }, available: true };
  setTransport({ fetch: vi.fn(async () => Response.json(answer)) as typeof fetch });
  const sheet = await settings(m, "Notifications");
  await m.run(0);
  await click(within(sheet).getByRole("switch", { name: "Use focus hours" }));
  setTransport();
  return sheet;
}

describe("the focus hours in Settings", () => {
  afterEach(async () => (await import("../../src/screens/conversation/model")).setDeviceZone());

  it.each([
    ["UTC", "Times in the company’s zone, Europe/Stockholm (GMT+1)"],
    ["Europe/Berlin", null],
    ["Europe/Stockholm", null],
  ])(
    "on a device in %s, say the company's zone they are kept in where the device's reads differently",
    async (device, zone) => {
      vi.setSystemTime(new Date("2027-01-14T10:00:00.000Z"));
      const m = await opened(signedIn({ record: record({ timezone: "Europe/Stockholm" }) }));
      (await import("../../src/screens/conversation/model")).setDeviceZone(device);
      const sheet = await focusHours(m);
      const description = (label: string) =>
        (within(sheet).getByLabelText(label).getAttribute("aria-describedby") ?? "")
          .split(" ")
          .map((id) => document.getElementById(id)?.textContent)
          .filter(Boolean);
      expect([description("From"), description("Until")]).toEqual(zone === null ? [[], []] : [[zone], [zone]]);
      if (zone === null) expect(sheet.textContent).not.toContain("company’s zone");
    },
  );
});

describe("the fields a form needs, marked before anything is sent", () => {
  const WRAPUP = `xw_${"0".repeat(26)}`;
  const subject = async (m: Mounted, name: string) => {
    fireEvent.change(screen.getByRole("searchbox", { name: "Search" }), { target: { value: name } });
    await m.run(0);
    await click([...m.container.querySelectorAll(".frame-search__hit")].find((b) => b.textContent?.startsWith(name))!);
    await m.run(20);
    return m.container.querySelector<HTMLElement>(".subjects-detail")!;
  };
  const button = (within: HTMLElement, name: string) =>
    [...within.querySelectorAll("button")].find((b) => b.textContent === name)!;

  it.each<[string, HarnessOptions & { width?: number }, (m: Mounted) => Promise<HTMLElement>, string[]]>([
    [
      "the subject name in Rename",
      {},
      async (m) => {
        await subject(m, "Finance");
        await click(button(m.container, "Rename"));
        return screen.getByRole("dialog", { name: "Rename" });
      },
      ["Subject name"],
    ],
    ["a subject's invitation of an owner", {}, (m) => subject(m, "Finance"), ["Invite an owner"]],
    ["one's own name in Settings", {}, (m) => settings(m), ["Your name"]],
    ["the focus hours in Settings, once they are on", {}, (m) => focusHours(m), ["From", "Until"]],
    [
      "the receipt's new subject for the request just sent",
      { width: 420 },
      async (m) => {
        const box = await openBox(m);
        fireEvent.change(within(box).getByRole("textbox", { name: "What do you need?" }), {
          target: { value: "Book a van for the move" },
        });
        await click(within(box).getByRole("button", { name: "Send" }));
        await m.run(0);
        return box;
      },
      ["New subject"],
    ],
    [
      "the name in the introduction",
      { record: record({ seenFirstRun: false }) },
      async (m) => {
        await click(button(m.container, "Next"));
        await click(button(m.container, "Next"));
        return m.container;
      },
      ["Your name"],
    ],
    [
      "the subject name in an outside conversation's wrap-up",
      { address: `/?slackWrapup=${WRAPUP}` },
      async () => screen.getByRole("dialog", { name: "Wrap-up of an outside conversation" }),
      ["Subject name"],
    ],
  ])("%s", async (_form, options, open, labels) => {
    const m = await opened(signedIn(options));
    const form = await open(m);
    const marks = requiredMarks(form).filter(([label]) => labels.includes(label));
    expect(marks).toEqual(labels.map((label) => [label, true, true]));
  });
});
