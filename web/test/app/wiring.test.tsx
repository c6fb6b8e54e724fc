// The controller mounted with its frame: what each screen is handed reaches the person using it.
import { act, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { ScreenWatch } from "../../src/app/deps";
import type { State } from "../../src/core/state";
import { harness, mountApp, type Harness, type HarnessOptions, type Mounted } from "../support/controller-harness";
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
    items: [item("i_one", { companyId: "c_acme", senderId: "p_bo", ownerId: "p_ada", areaId: "a_fin", body: "Pay the cleaning invoice" })],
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
  return h;
}

async function opened(h: Harness): Promise<Mounted> {
  mounted = await mountApp(h);
  await mounted.run(20);
  return mounted;
}

const frame = (m: Mounted) => m.container.querySelector("main")!;
const place = (m: Mounted) => m.container.querySelector("[data-place]")?.getAttribute("data-place");
const press = (key: string, init: KeyboardEventInit = {}) =>
  act(() => void window.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true, ...init })));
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
    expect(within(group).getAllByRole("button").map((b) => b.textContent)).toEqual(EXAMPLES);
    await click(within(group).getByRole("button", { name: EXAMPLES[1] }));
    expect((within(box).getByRole("textbox", { name: "What do you need?" }) as HTMLTextAreaElement).value).toBe(EXAMPLES[1]);
  });

  it("on a narrow window, closing the receipt ends the first request: no examples again, and the held-back connection step follows", async () => {
    localStorage.setItem(`orvanet.connect-company:${ACCOUNT}`, "pending");
    const h = newOwner({ width: 700 });
    const m = await opened(h);
    const box = await openBox(m);
    fireEvent.change(within(box).getByRole("textbox", { name: "What do you need?" }), { target: { value: EXAMPLES[0] } });
    await click(within(box).getByRole("button", { name: "Send" }));
    await m.run(0);
    const receipt = screen.getByRole("dialog", { name: /./ });
    await click(within(receipt).getAllByRole("button", { name: "Close" }).find((b) => b.textContent === "Close")!);
    await m.run(0);
    // The administrator's connection step waited for the first request; it shows now.
    expect(m.container.querySelector("main[aria-label='Orvanet']")).toBeNull();
    expect(m.container.querySelector("#connect-step-title")).not.toBeNull();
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
    fireEvent.change(within(box).getByRole("textbox", { name: "What do you need?" }), { target: { value: "Plan the offsite" } });
    expect(within(box).queryByRole("button", { name: "Start a talk instead" })).toBeNull();
    expect(within(box).queryByRole("button", { name: "Brainstorm instead" })).toBeNull();
  });

  it("where a talk can start, the Box offers one and closes onto its page", async () => {
    const m = await opened(signedIn({ talks: true }));
    const box = await openBox(m);
    fireEvent.change(within(box).getByRole("textbox", { name: "What do you need?" }), { target: { value: "Plan the offsite" } });
    await click(within(box).getByRole("button", { name: "Brainstorm instead" }));
    await m.run(0);
    expect(frame(m).getAttribute("data-overlay")).toBe("none");
    expect(place(m)).toBe("brainstorm");
  });
});

describe("the introduction and the setup list", () => {
  const button = (m: Mounted, name: string) => [...m.container.querySelectorAll("button")].find((b) => b.textContent === name)!;
  const setup = (m: Mounted) => m.container.querySelector(".queue-setup") as HTMLElement | null;

  it("name and count the same subjects: the catch-all is neither named nor counted", async () => {
    const h = signedIn({
      record: record({
        seenFirstRun: false,
        areas: [
          area("a_fin", { companyId: "c_acme", name: "Finance", ownerId: "p_ada", ownerIds: ["p_ada"] }),
          area("a_gen", { companyId: "c_acme", name: "General", ownerId: "p_ada", ownerIds: ["p_ada"], catchAll: true }),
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
        items: [item("i_sent", { companyId: "c_acme", senderId: "p_ada", ownerId: "p_bo", areaId: "a_fac", type: "request", visibility: "public", body: "Fix the door" })],
        people: s.people,
      }))
    );
    await m.run(0);
    expect(setup(m)).toBeNull();
    expect(m.text()).toContain("Setup finished. Your company is ready for requests.");
  });
});
