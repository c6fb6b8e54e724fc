import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { copy } from "../../../src/copy";
import { createItemActions } from "../../../src/core/actions";
import { Store, type State } from "../../../src/core/state";
import { movedSection, Queue, SentList, UNDO_CLEAR_DELAY_MS } from "../../../src/screens/queue";
import { densityOf } from "../../../src/screens/queue/density";
import { storeOrder } from "../../../src/screens/queue/personal";
import { area, item, iso, memberState, person, T0 } from "../../support/fixtures";
import { fakeListLayout } from "../../support/list-layout";
import { QueueControls } from "../../../src/screens/queue/QueueControls";

// Each card draws its controls: the calls say which cards rendered.
vi.mock("../../../src/screens/queue/QueueControls", async (original) => {
  const real = await original<typeof import("../../../src/screens/queue/QueueControls")>();
  return { ...real, QueueControls: vi.fn(real.QueueControls) };
});

const NOW = iso(T0);

fakeListLayout(2000, 80);
const RECT = { width: 800, height: 2000 };

function setup(state: Partial<State> = {}, save = vi.fn(async () => {})) {
  const store = new Store(
    memberState({
      people: [person("me"), person("sam", { name: "Sam" })],
      areas: [area("billing", { name: "Billing", ownerId: "me", ownerIds: ["me"] })],
      ...state,
    }),
    { now: () => Date.now() },
  );
  store.connected = true;
  const actions = createItemActions({
    store,
    session: { companyId: "c1", personId: "me" },
    apiOrigin: "http://localhost:8080",
    now: () => NOW,
    saveRecord: save,
  });
  const onOpen = vi.fn();
  render(
    <Queue
      store={store}
      now={NOW}
      active
      actions={actions}
      save={save}
      onOpen={onOpen}
      onClaim={actions.claimItem}
      reroute={actions.reroute}
      initialRect={RECT}
    />,
  );
  return { store, actions, save, onOpen };
}

const card = (body: string) => screen.getByRole("article", { name: body });
const titles = () => screen.getAllByRole("article").map((a) => a.getAttribute("aria-label"));

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe("My queue", () => {
  it("lists my work most pressing first", () => {
    setup({
      items: [
        item("i1", { body: "Later" }),
        item("i2", { body: "Overdue", dueIsInferred: false, dueAt: iso(T0 - 3_600_000) }),
        item("i3", { body: "Urgent", urgent: true }),
        item("i4", { body: "Someone else's", ownerId: "sam" }),
      ],
    });
    expect(titles()).toEqual(["Overdue", "Urgent", "Later"]);
  });

  it("marks done with an undo bar; undo within the window sends nothing", () => {
    const { store } = setup();
    fireEvent.click(within(card("Body of i1")).getByRole("button", { name: copy.work.done }));
    expect(store.get().items[0]!.state).toBe("done");
    expect(store.get().pending.map((op) => op.kind)).toEqual(["done"]);
    const bar = screen.getByRole("status", { name: "" });
    expect(bar.textContent).toContain(copy.done.undo);
    fireEvent.keyDown(window, { key: "z", ctrlKey: true });
    expect(store.get().items[0]!.state).toBe("open");
    expect(store.get().pending).toEqual([]);
  });

  it.each([
    ["sending it back", "Send back unassigned", copy.done.sentBack, "Sent back unassigned."],
    ["sending it to the owner the ranking found", "Send to Sam", copy.done.sentTo("Sam"), "Sent to Sam."],
  ])("says what happened after %s, in the undo bar", (_what, choice, label, english) => {
    const { store } = setup({
      areas: [
        area("billing", { name: "Billing", ownerId: "me", ownerIds: ["me"] }),
        area("facilities", {
          name: "Facilities",
          aliases: ["projector", "projectors"],
          ownerId: "sam",
          ownerIds: ["sam"],
        }),
      ],
      items: [item("i1", { body: "The projector is broken, projector please" })],
    });
    const row = card("The projector is broken, projector please");
    fireEvent.keyDown(within(row).getByRole("button", { name: copy.work.notMine }), { key: "Enter" });
    fireEvent.click(screen.getByRole("menuitem", { name: choice }));
    const bar = screen.getByRole("status");
    expect([label, bar.textContent]).toEqual([english, expect.stringContaining(english)]);
    expect(bar.textContent).not.toContain(copy.done.undo);
    expect(store.get().undo?.label).toBe(english);
  });

  it("says the work is back after waking it early from the queue", () => {
    setup({ items: [item("i1", { state: "snoozed", snoozedUntil: iso(T0 + 86_400_000), hasSnoozed: true })] });
    fireEvent.click(screen.getByRole("button", { name: copy.work.snoozedHeading(1) }));
    fireEvent.click(screen.getByRole("button", { name: copy.work.wake }));
    expect(screen.getByRole("status").textContent).toContain("Back in your queue.");
  });

  it("renders again only the cards whose item changed", () => {
    setup({ items: [item("i1", { body: "Later" }), item("i2", { body: "Invoice" }), item("i3", { body: "Laptop" })] });
    const drawn = vi.mocked(QueueControls);
    drawn.mockClear();
    fireEvent.click(within(card("Invoice")).getByRole("button", { name: copy.work.pin }));
    fireEvent.click(within(card("Later")).getByRole("button", { name: copy.work.done }));
    expect(titles()).toEqual(["Invoice", "Laptop"]);
    expect(new Set(drawn.mock.calls.map(([props]) => props.item.id))).toEqual(new Set(["i2"]));
  });

  it("clears the undo bar shortly after its window closes", () => {
    vi.useFakeTimers({ now: T0 });
    const { store } = setup();
    fireEvent.click(within(card("Body of i1")).getByRole("button", { name: copy.work.done }));
    act(() => vi.advanceTimersByTime(5000 + UNDO_CLEAR_DELAY_MS - 1));
    expect(store.get().undo).not.toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(store.get().undo).toBeNull();
    expect(screen.queryByRole("button", { name: copy.work.undo })).toBeNull();
    // the done itself still goes out
    expect(store.get().pending.map((op) => op.kind)).toEqual(["done"]);
  });

  it("pins through a personal operation and holds the control until it is sent", async () => {
    const { store } = setup();
    await act(async () => fireEvent.click(within(card("Body of i1")).getByRole("button", { name: copy.work.pin })));
    expect(store.get().pending).toMatchObject([
      { kind: "set_pin", itemId: "i1", payload: { pinned: true }, personId: "me" },
    ]);
    const control = within(card("Body of i1")).getByRole("button", { name: copy.work.unpin });
    expect((control as HTMLButtonElement).disabled).toBe(true);
  });

  it("draws a pinned row's pin once, in its control", async () => {
    setup();
    const glyphs = () => card("Body of i1").querySelectorAll("svg").length;
    const before = glyphs();
    await act(async () => fireEvent.click(within(card("Body of i1")).getByRole("button", { name: copy.work.pin })));
    expect(within(card("Body of i1")).getByRole("button", { name: copy.work.unpin })).toBeTruthy();
    expect(glyphs()).toBe(before);
  });

  it("says until when a snoozed row sleeps", () => {
    setup({
      items: [
        item("i1", { body: "Awake" }),
        item("i2", { body: "Asleep", state: "snoozed", snoozedUntil: "2026-10-20T08:00:00.000Z" }),
      ],
      timezone: "UTC",
    });
    fireEvent.click(screen.getByRole("button", { name: copy.work.snoozedHeading(1) }));
    expect(card("Asleep").textContent).toContain(copy.conversation.snoozedUntil("Oct 20, 2026, 8:00 AM"));
    expect(card("Awake").textContent).not.toContain("Snoozed");
  });

  it("says when a pin is not saved", async () => {
    setup(
      {},
      vi.fn(async () => Promise.reject(new Error("disk"))),
    );
    await act(async () => fireEvent.click(within(card("Body of i1")).getByRole("button", { name: copy.work.pin })));
    expect(screen.getByText(copy.items.pinNotSaved)).toBeTruthy();
  });

  it("arranges by hand with Alt+arrow, but not while filtered", async () => {
    const { store } = setup({
      items: [item("i1", { body: "First" }), item("i2", { body: "Second", createdAt: iso(T0 + 1) })],
    });
    await act(async () =>
      fireEvent.keyDown(within(card("Second")).getAllByRole("button")[0]!, { key: "ArrowUp", altKey: true }),
    );
    expect(store.get().pending).toMatchObject([
      { kind: "set_order", itemId: "i2", payload: { itemIds: ["i2", "i1"] } },
    ]);
    expect(store.get().queueSort).toEqual({ "c1:me": "manual" });
    expect(titles()).toEqual(["Second", "First"]);
    fireEvent.change(screen.getByRole("searchbox", { name: copy.work.filter }), { target: { value: "s" } });
    await act(async () =>
      fireEvent.keyDown(within(card("First")).getAllByRole("button")[0]!, { key: "ArrowUp", altKey: true }),
    );
    expect(screen.getByText(copy.work.orderBlockedFilter)).toBeTruthy();
    expect(store.get().pending).toHaveLength(1);
  });
});

describe("an empty queue", () => {
  it.each([
    ["online", "online", copy.work.emptyQueue, copy.work.emptyQueueHint],
    ["still connecting", "connecting", copy.work.emptyQueue, copy.work.emptyQueueHint],
    ["offline", "offline", copy.work.emptyQueueOffline, copy.work.emptyQueueOfflineHint],
  ] as const)("says what it knows while %s", (_label, connectionStatus, title, hint) => {
    const { store } = setup({ items: [], connectionStatus });
    expect([screen.queryByText(title), screen.queryByText(hint)].every((found) => found !== null)).toBe(true);
    // Coming back online, the list says again that nothing waits.
    act(() => store.set({ connectionStatus: "online" }));
    expect(screen.queryByText(copy.work.emptyQueue)).not.toBeNull();
  });
});

describe("manual order", () => {
  it("moves within the pinned or unpinned section only", () => {
    const list = ["a", "b", "c", "d"].map((id) => item(id));
    expect(movedSection(list, new Set(["a", "b"]), "d", 0)).toEqual(["d", "c"]);
    expect(movedSection(list, new Set(["a", "b"]), "b", 0)).toEqual(["b", "a"]);
    expect(movedSection(list, new Set(), "a", 0)).toBeNull();
  });

  it("refuses more than 500 ids", async () => {
    const store = new Store(memberState());
    const save = vi.fn(async () => {});
    const ids = Array.from({ length: 501 }, (_, i) => `i${i}`);
    await expect(storeOrder(store, "i1", ids, save)).resolves.toBe(copy.items.orderTooLong);
    expect(save).not.toHaveBeenCalled();
  });
});

describe("the sent list", () => {
  it("shows where each request stands", () => {
    const store = new Store(
      memberState({
        people: [person("me"), person("sam", { name: "Sam" })],
        items: [
          item("i1", {
            senderId: "me",
            ownerId: null,
            state: "needs_routing",
            areaId: null,
            body: "Held",
            createdAt: iso(T0 + 2),
          }),
          item("i2", { senderId: "me", ownerId: "sam", body: "With Sam", createdAt: iso(T0 + 1) }),
          item("i3", { senderId: "me", ownerId: "me", body: "Mine" }),
        ],
        pending: [{ id: "op_1", itemId: "i1", kind: "create", at: NOW, payload: {} }],
      }),
    );
    render(<SentList store={store} now={NOW} onOpen={() => {}} initialRect={RECT} />);
    const rows = screen.getAllByRole("button").map((b) => b.textContent);
    expect(rows).toEqual([`Held${copy.work.sentWaiting}`, `With Sam${copy.work.sentWith("Sam")}`]);
  });

  it("names a request whose action the service keeps failing, while it waits to go again", () => {
    const store = new Store(
      memberState({
        people: [person("me"), person("sam", { name: "Sam" })],
        items: [item("i2", { senderId: "me", ownerId: "sam", body: "With Sam" })],
        pending: [{ id: "op_2", itemId: "i2", kind: "reply", at: NOW, companyId: "c1", personId: "me", payload: {} }],
        outboxWaits: { op_2: { reason: "retrying", retryAt: T0 + 4_000 } },
      }),
    );
    render(<SentList store={store} now={NOW} onOpen={() => {}} initialRect={RECT} />);
    expect(screen.getAllByRole("button").map((b) => b.textContent)).toEqual([`With Sam${copy.work.sentRetrying}`]);
  });
});

describe("how densely the rows are drawn", () => {
  it.each([
    ["nothing stored", undefined, undefined, "compact", "compact"],
    ["list", "list", undefined, "list", "list"],
    ["grid, from an older version", "grid", "grid", "compact", "compact"],
    ["list for the sent list alone", "compact", "list", "compact", "list"],
  ] as const)("%s: the queue %s, the sent list %s", (_case, queue, posts, inQueue, inSent) => {
    const queueView = { ...(queue ? { "c1:me": queue } : {}), ...(posts ? { "c1:me:posts": posts } : {}) };
    expect([densityOf(queueView, "c1:me", "queue"), densityOf(queueView, "c1:me", "posts")]).toEqual([inQueue, inSent]);
  });

  // Two days to a deadline Sam chose, and a date nobody chose.
  const work = [
    item("i1", {
      body: "Pay the cleaning invoice",
      senderId: "sam",
      dueIsInferred: false,
      dueAt: iso(T0 + 2 * 86_400_000),
    }),
    item("i2", { body: "Order paper", senderId: "sam", dueIsInferred: true, dueAt: iso(T0 - 86_400_000) }),
  ];

  it.each([
    ["compact", ["Pay the cleaning invoice" + copy.work.dueOn("Wed, Mar 4"), "Order paper"]],
    [
      "list",
      [
        `Pay the cleaning invoice${copy.work.typeRequest}${copy.work.dueOn("Wed, Mar 4")}${copy.work.from("Sam")} · Billing`,
        `Order paper${copy.work.typeRequest}${copy.work.from("Sam")} · Billing`,
      ],
    ],
  ] as const)(
    "%s queue rows show what that density holds, a chosen deadline and never an inferred one",
    (density, expected) => {
      setup({ items: work, queueView: { "c1:me": density } });
      expect(screen.getAllByRole("article").map((a) => a.querySelector(".queue-card__main")!.textContent)).toEqual(
        expected,
      );
      expect(document.querySelector(".queue-list")!.getAttribute("data-density")).toBe(density);
    },
  );

  it("says in a compact row too that held work waits for its sender's subject", () => {
    setup({
      items: [
        item("i5", { body: "Where does this go", senderId: "me", ownerId: null, areaId: null, state: "needs_routing" }),
      ],
    });
    expect(within(card("Where does this go")).getByText(copy.work.held)).toBeTruthy();
  });

  it("marks an overdue deadline on a sent row, and shows when it was sent in the list density only", () => {
    const sent = item("i3", {
      body: "Fix the door",
      senderId: "me",
      ownerId: "sam",
      dueIsInferred: false,
      dueAt: iso(T0 - 3 * 86_400_000),
    });
    for (const density of ["list", "compact"] as const) {
      const store = new Store(
        memberState({
          people: [person("me"), person("sam", { name: "Sam" })],
          items: [sent],
          queueView: { "c1:me:posts": density },
        }),
      );
      render(<SentList store={store} now={NOW} onOpen={() => {}} initialRect={RECT} />);
      const row = screen.getByRole("button", { name: /Fix the door/ });
      const late = within(row).getByText(copy.work.overdue(3));
      expect([late.className.includes("ui-badge--danger"), row.querySelector("time")?.textContent ?? null]).toEqual([
        true,
        density === "list" ? "Mon, Mar 2" : null,
      ]);
      cleanup();
    }
  });
});
