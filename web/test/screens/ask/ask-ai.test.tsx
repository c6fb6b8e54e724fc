import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  clearPreparationCache,
  rememberPreparations,
  type PreparationStore,
} from "../../../src/core/caches/preparations";
import { AskPanel, type AskPanelProps } from "../../../src/screens/ask/AskPanel";
import { harness, mountApp, type Mounted } from "../../support/controller-harness";
import { item, person } from "../../support/fixtures";

describe("Ask AI in the frame", () => {
  let mounted: Mounted | undefined;
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    mounted?.unmount();
    mounted = undefined;
    vi.useRealTimers();
  });

  const account = "http://localhost:8080:c_acme:p_ada";
  async function opened(extra: Record<string, unknown> = {}, openItem: string | null = null) {
    const h = harness({
      record: {
        meId: "p_ada",
        companyName: "Acme",
        seenFirstRun: true,
        people: [person("p_ada", { companyId: "c_acme", name: "Ada" })],
        areas: [],
        items: [
          item("i_one", {
            companyId: "c_acme",
            senderId: "p_ada",
            ownerId: "p_ada",
            areaId: null,
            body: "Projector in room 4\nIt flickers",
          }),
        ],
        events: [],
        pending: [],
        ...extra,
      },
    });
    if (openItem)
      h.session.setItem(
        "orvanet.place.v1",
        JSON.stringify({ person: "p_ada", company: "c_acme", nav: "queue", talk: null, item: openItem }),
      );
    mounted = await mountApp(h);
    await mounted.run(20);
    return { h, m: mounted };
  }
  const overlay = (m: Mounted) => m.container.querySelector(".frame")!.getAttribute("data-overlay");
  const press = async (m: Mounted, name: string | RegExp) => {
    await act(async () => screen.getByRole("button", { name }).click());
    await m.run(5);
  };

  it("adds its text to the saved Box draft after one empty line and opens the Box holding both", async () => {
    const { h, m } = await opened({
      composerDrafts: {
        [account]: { body: "Order chairs", urgent: true, due: "today", files: [], visibility: "public" },
      },
    });
    await press(m, "Ask AI");
    expect(overlay(m)).toBe("ask");
    const dialog = screen.getByRole("dialog", { name: "Ask AI" });
    expect(dialog.textContent).toContain("Ask AI is not available for this company yet.");
    const start = screen.getByRole("button", { name: "Start a request" }) as HTMLButtonElement;
    expect(start.disabled).toBe(true);
    fireEvent.change(screen.getByRole("textbox", { name: "What do you need?" }), {
      target: { value: "  and desks \n" },
    });
    await press(m, "Start a request");
    expect(overlay(m)).toBe("box");
    expect(h.store.get().composerDrafts?.[account]).toMatchObject({
      body: "Order chairs\n\nand desks",
      urgent: true,
      due: "today",
    });
    expect((screen.getByRole("textbox", { name: "What do you need?" }) as HTMLTextAreaElement).value).toBe(
      "Order chairs\n\nand desks",
    );
  });

  it("takes the open item as its task, and goes to Connections", async () => {
    const { m } = await opened({}, "i_one");
    expect(m.container.querySelector(".frame")!.getAttribute("data-item")).toBe("i_one");
    await press(m, "Ask AI");
    expect(screen.getByRole("dialog", { name: "Ask AI" }).textContent).toContain("About “Projector in room 4”");
    await press(m, "Open Connections");
    expect(overlay(m)).toBe("none");
    expect(m.container.querySelector("[data-place]")?.getAttribute("data-place")).toBe("connections");
    expect(screen.getByRole("heading", { name: "Agents" })).toBeTruthy();
  });
});

describe("the Ask AI panel", () => {
  afterEach(() => {
    cleanup();
    clearPreparationCache();
  });

  const store = (
    items: { id: string; body: string }[] = [],
  ): PreparationStore & { get(): { connectionStatus: "online"; items: typeof items } } => {
    const state = { connectionStatus: "online" as const, items };
    return { get: () => state, subscribe: () => () => {} };
  };
  const panel = (props: Partial<AskPanelProps> = {}) =>
    render(
      <AskPanel
        place={null}
        onClose={() => {}}
        store={store()}
        token="tok"
        onConnections={() => {}}
        onOpen={() => {}}
        onDraft={() => {}}
        {...props}
      />,
    );

  it("offers a talk only with talks, and both starts take the trimmed text; Ctrl+Enter starts the request", () => {
    const onDraft = vi.fn();
    const onStartTalk = vi.fn();
    panel({ onDraft });
    expect(screen.queryByRole("button", { name: "Start a talk" })).toBeNull();
    cleanup();
    panel({ onDraft, onStartTalk, place: { kind: "subject", id: "a_1", label: "Facilities / Chairs" } });
    expect(screen.getByRole("dialog", { name: "Ask AI" }).textContent).toContain("About Facilities / Chairs");
    const box = screen.getByRole("textbox", { name: "What do you need?" });
    fireEvent.change(box, { target: { value: "   " } });
    expect((screen.getByRole("button", { name: "Start a talk" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(box, { target: { value: " New desks\n" } });
    fireEvent.click(screen.getByRole("button", { name: "Start a talk" }));
    fireEvent.keyDown(box, { key: "Enter", ctrlKey: true });
    fireEvent.keyDown(box, { key: "Enter" });
    expect([onStartTalk.mock.calls, onDraft.mock.calls]).toEqual([[["New desks"]], [["New desks"]]]);
  });

  it("opens a ready preparation's item and says why when it cannot", async () => {
    rememberPreparations("tok", [
      { itemId: "i_ready", state: "ready" },
      { itemId: "i_busy", state: "working" },
    ]);
    let fail = true;
    const onOpen = vi.fn(async (_itemId: string, _signal?: AbortSignal) => {
      if (fail) throw new Error("You are offline. Connect to open this request.");
    });
    panel({ store: store([{ id: "i_ready", body: "Quote for chairs\nmore" }]), onOpen });
    expect(screen.queryByRole("button", { name: /Body of i_busy|Untitled/ })).toBeNull();
    await act(async () => screen.getByRole("button", { name: "Quote for chairs" }).click());
    expect(screen.getByRole("alert").textContent).toContain("You are offline. Connect to open this request.");
    expect(onOpen.mock.calls[0]![0]).toBe("i_ready");
    expect(onOpen.mock.calls[0]![1]).toBeInstanceOf(AbortSignal);
    fail = false;
    await act(async () => screen.getByRole("button", { name: "Quote for chairs" }).click());
    expect(screen.queryByRole("alert")).toBeNull();
  });
});
