import { act, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { ScreenWatch } from "../../src/app/deps";
import { harness, mountApp, type Harness, type Mounted } from "../support/controller-harness";
import { area, item, person } from "../support/fixtures";

let mounted: Mounted | undefined;
beforeEach(() => void vi.useFakeTimers());
afterEach(() => {
  mounted?.unmount();
  mounted = undefined;
  vi.useRealTimers();
});

interface Window {
  width: number;
  reduced: boolean;
  resize(width: number): void;
}

function signedIn(win: Partial<Pick<Window, "width" | "reduced">> = {}): Harness & { win: Window } {
  const h = harness({
    record: {
      meId: "p_ada",
      companyName: "Acme",
      seenFirstRun: true,
      people: [person("p_ada", { companyId: "c_acme", name: "Ada" })],
      areas: [area("a_fin", { companyId: "c_acme", name: "Finance", ownerId: "p_ada", ownerIds: ["p_ada"] })],
      items: [
        item("i_other", {
          companyId: "c_acme",
          senderId: "p_ada",
          ownerId: "p_ada",
          areaId: "a_fin",
          body: "Renew the lease",
        }),
        ...Array.from({ length: 12 }, (_, i) =>
          item(`i_t${i}`, {
            companyId: "c_acme",
            senderId: "p_ada",
            ownerId: "p_ada",
            areaId: "a_fin",
            body: `Task ${i}`,
          }),
        ),
      ],
      events: [],
      pending: [],
    },
  });
  const listeners = new Set<() => void>();
  const state: Window = {
    width: win.width ?? 1024,
    reduced: win.reduced ?? false,
    resize(width) {
      state.width = width;
      listeners.forEach((l) => l());
    },
  };
  const screenWatch: ScreenWatch = {
    wide: () => state.width >= 760,
    reducedMotion: () => state.reduced,
    onWidth: (l) => {
      listeners.add(l);
      return () => listeners.delete(l);
    },
  };
  h.deps.screen = screenWatch;
  return Object.assign(h, { win: state });
}

async function opened(h: Harness): Promise<Mounted> {
  mounted = await mountApp(h);
  await mounted.run(20);
  return mounted;
}

const frame = (m: Mounted) => m.container.querySelector<HTMLElement>(".frame")!;
const place = (m: Mounted) => m.container.querySelector("[data-place]")?.getAttribute("data-place");
const docked = (m: Mounted) => m.container.querySelector(".box-receipt--docked");

async function send(m: Mounted, text: string) {
  act(() => void window.dispatchEvent(new KeyboardEvent("keydown", { key: " ", ctrlKey: true })));
  await m.run(0);
  expect(frame(m).getAttribute("data-overlay")).toBe("box");
  fireEvent.change(screen.getByRole("textbox", { name: "What do you need?" }), { target: { value: text } });
  await act(async () => fireEvent.click(screen.getByRole("button", { name: "Send" })));
  await m.run(0);
}

describe("the message journey from the Box", () => {
  it("at 1024 px the Box closes and the request travels to its subject with the receipt docked; opening another item ends it", async () => {
    const h = signedIn({ width: 1024 });
    const m = await opened(h);
    await send(m, "Pay the cleaning invoice");
    expect(frame(m).getAttribute("data-overlay")).toBe("none");
    expect(place(m)).toBe("subjects");
    const receipt = docked(m)!;
    expect(within(receipt as HTMLElement).getByText("Pay the cleaning invoice")).toBeTruthy();
    expect(m.container.querySelector(".journey")).not.toBeNull();
    const sent = h.store.get().items.find((i) => i.body === "Pay the cleaning invoice")!;

    // Another item opens (from the top bar's search): the journey ends, the request stays sent.
    fireEvent.change(screen.getByRole("searchbox", { name: "Search" }), { target: { value: "lease" } });
    await m.run(0);
    await act(async () => fireEvent.click(screen.getAllByText("Renew the lease")[0]!));
    await m.run(0);
    expect(frame(m).getAttribute("data-item")).toBe("i_other");
    expect(docked(m)).toBeNull();
    expect(m.container.querySelector(".journey")).toBeNull();
    expect(h.store.get().items.some((i) => i.id === sent.id)).toBe(true);
    expect(h.store.get().pending.some((op) => op.itemId === sent.id && op.kind === "create")).toBe(true);
  });

  it("back returns to where the person was", async () => {
    const m = await opened(signedIn());
    await send(m, "Order new chairs");
    await act(async () => fireEvent.click(within(docked(m) as HTMLElement).getByRole("button", { name: "Back" })));
    expect(place(m)).toBe("queue");
    expect(docked(m)).toBeNull();
  });

  it("at 700 px the Box keeps its receipt", async () => {
    const m = await opened(signedIn({ width: 700 }));
    await send(m, "Pay the cleaning invoice");
    expect(frame(m).getAttribute("data-overlay")).toBe("box");
    expect(place(m)).toBe("queue");
    expect(m.container.ownerDocument.querySelector(".box-receipt:not(.box-receipt--docked)")).not.toBeNull();
    expect(docked(m)).toBeNull();
  });

  it("does not pull away a person who closed the Box before the save settled", async () => {
    const h = signedIn();
    let finish: () => void = () => {};
    h.deps.persistence.save = vi.fn(() => new Promise<void>((resolve) => (finish = resolve)));
    const m = await opened(h);
    await send(m, "Fix the door");
    act(() => void window.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape" })));
    await m.run(0);
    expect(frame(m).getAttribute("data-overlay")).toBe("none");
    await act(async () => finish());
    await m.run(0);
    expect(place(m)).toBe("queue");
    expect(docked(m)).toBeNull();
  });

  it("a window narrowed under 760 px during the journey ends it", async () => {
    const h = signedIn();
    const m = await opened(h);
    await send(m, "Fix the door");
    expect(docked(m)).not.toBeNull();
    act(() => h.win.resize(700));
    await m.run(0);
    expect(docked(m)).toBeNull();
  });
});

describe("the talk trip", () => {
  const trip = (n: number) => ({
    talkId: "tk_1",
    finished: false,
    stops: Array.from({ length: n }, (_, i) => ({ itemId: `i_t${i}`, text: `Task ${i}` })),
  });

  it("with reduced motion a wrap-up of 12 tasks shows 8 at once, no travel, and returns to Talks about 3.2 s later", async () => {
    const h = signedIn({ reduced: true });
    const m = await opened(h);
    const { journeyControls } = await import("../../src/app/journey");
    act(() => journeyControls(h.store)!.startTalkTrip(trip(12)));
    await m.run(0);
    expect(place(m)).toBe("subjects");
    const card = m.container.querySelector(".talk-trip") as HTMLElement;
    expect(card.getAttribute("data-landed")).toBe("8");
    expect(within(card).getAllByRole("listitem")).toHaveLength(8);
    expect(m.container.querySelector(".journey-route")).toBeNull();
    await m.run(3199);
    expect(place(m)).toBe("subjects");
    await m.run(1);
    expect(place(m)).toBe("talks");
  });

  it("a routing stage that never hands over is closed after its time limit; Escape closes it at once", async () => {
    const h = signedIn();
    const m = await opened(h);
    const { journeyControls } = await import("../../src/app/journey");
    // One task whose item never reaches this device: the stage never becomes ready.
    act(() =>
      journeyControls(h.store)!.startTalkTrip({
        talkId: "tk_1",
        finished: true,
        stops: [{ itemId: "i_missing", text: "Ghost" }],
      }),
    );
    await m.run(0);
    expect(screen.getByRole("dialog", { name: "Routing the wrap-up’s tasks" })).toBeTruthy();
    await m.run(12_000);
    expect(screen.queryByRole("dialog", { name: "Routing the wrap-up’s tasks" })).toBeNull();
    expect(place(m)).toBe("subjects");

    act(() =>
      journeyControls(h.store)!.startTalkTrip({
        talkId: "tk_1",
        finished: true,
        stops: [{ itemId: "i_missing", text: "Ghost" }],
      }),
    );
    await m.run(0);
    const stage = screen.getByRole("dialog", { name: "Routing the wrap-up’s tasks" });
    act(() => void fireEvent.keyDown(stage, { key: "Escape" }));
    await m.run(0);
    expect(screen.queryByRole("dialog", { name: "Routing the wrap-up’s tasks" })).toBeNull();
    expect((m.container.querySelector(".talk-trip") as HTMLElement).getAttribute("data-landed")).toBe("1");
  });
});
