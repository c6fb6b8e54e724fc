import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { reply, type Item } from "@orvanet/shared";

vi.mock("../../../src/core/api", async (original) => ({
  ...(await original<typeof import("../../../src/core/api")>()),
  listAttachments: vi.fn(async () => ({ attachments: [] })),
}));
vi.mock("../../../src/core/persist", async (original) => ({
  ...(await original<typeof import("../../../src/core/persist")>()),
  saveDraftSoon: vi.fn(async () => {}),
  save: vi.fn(async () => {}),
}));

import { createItemActions } from "../../../src/core/actions";
import { Icon } from "../../../src/ui";
import { Store, type State } from "../../../src/core/state";
import {
  ConversationPage,
  ReplyComposer,
  SnoozeSheet,
  SuggestSheet,
  giveCandidates,
  type ConversationPageProps,
} from "../../../src/screens/conversation";
import { requiredMarks } from "../../support/fields";
import { area, context, event, item, iso, memberState, person, T0 } from "../../support/fixtures";
import { formatTime, setDeviceZone } from "../../../src/screens/conversation/model";
import { dueOptions } from "../../../src/screens/box";
import { copy } from "../../../src/copy";

afterEach(cleanup);
// The page mounts dialogs and menus, which takes a while on a busy machine.
vi.setConfig({ testTimeout: 30_000 });

// jsdom has no layout: Radix measures its poppers and radios through this.
globalThis.ResizeObserver ??= class {
  observe() {}
  unobserve() {}
  disconnect() {}
} as unknown as typeof ResizeObserver;

function openMenu(name: string) {
  fireEvent.keyDown(screen.getByRole("button", { name }), { key: "Enter" });
}

const NOW = iso(T0 + 3_600_000);

async function page(
  state: Partial<State> = {},
  overrides: Partial<ConversationPageProps> = {},
  which: Item = item("i1"),
) {
  const store = new Store(memberState({ items: [which], ...state }), { now: () => T0 });
  const handlers = {
    onBack: vi.fn(),
    onReply: vi.fn(() => true),
    onDone: vi.fn(),
    onWithdraw: vi.fn(),
    onClaim: vi.fn(),
    onReopen: vi.fn(),
    onSnooze: vi.fn(),
    onWake: vi.fn(),
    onGive: vi.fn(),
    onNotMine: vi.fn(),
    onMove: vi.fn(),
    onHide: vi.fn(),
    onChooseSubject: vi.fn(),
  };
  const s = store.get();
  render(
    <ConversationPage
      store={store}
      token="secret-token"
      item={which}
      area={s.areas.find((a) => a.id === which.areaId)}
      areas={s.areas}
      events={s.events.filter((e) => e.itemId === which.id)}
      people={s.people}
      meId="me"
      now={NOW}
      timezone="UTC"
      backLabel="Back to My queue"
      {...handlers}
      {...overrides}
    />,
  );
  // The page asks for the item's files as it opens; their answer lands before the test looks.
  await act(async () => {});
  return { store, ...handlers };
}

describe("ConversationPage", () => {
  it("offers the owner of open work done, snooze and Not mine, and passes the outcome of done work", async () => {
    const { onDone, onSnooze, onNotMine, onBack } = await page();
    const actions = screen.getByRole("group", { name: "Item actions" });
    fireEvent.click(within(actions).getByRole("button", { name: "Snooze" }));
    fireEvent.click(within(actions).getByRole("button", { name: "Not mine" }));
    fireEvent.click(within(actions).getByRole("button", { name: "Mark done" }));
    const dialog = screen.getByRole("dialog", { name: "Mark done" });
    fireEvent.change(within(dialog).getByLabelText(/outcome/), { target: { value: "  Paid it  " } });
    fireEvent.click(within(dialog).getByRole("button", { name: "Mark done" }));
    fireEvent.click(screen.getByRole("button", { name: "Back to My queue" }));
    expect([onSnooze.mock.calls.length, onNotMine.mock.calls.length, onBack.mock.calls.length]).toEqual([1, 1, 1]);
    expect(onDone).toHaveBeenCalledWith("Paid it");
  });

  it.each([
    ["unowned work I may take", item("i1", { ownerId: null, eligibleOwnerIds: ["me", "sam"] }), "Take it", "onClaim"],
    ["my snoozed work", item("i1", { state: "snoozed", snoozedUntil: iso(T0 + 86_400_000) }), "Wake now", "onWake"],
    [
      "held work I sent",
      item("i1", { senderId: "me", ownerId: null, areaId: null, state: "needs_routing" }),
      "Choose a subject…",
      null,
    ],
  ])("shows the action that fits %s", async (_name, which, label, handler) => {
    const handlers = (await page({}, {}, which)) as unknown as Record<string, ReturnType<typeof vi.fn>>;
    fireEvent.click(within(screen.getByRole("group", { name: "Item actions" })).getByRole("button", { name: label }));
    if (handler) expect(handlers[handler]).toHaveBeenCalledTimes(1);
    else expect(screen.getByRole("dialog", { name: "Choose a subject" })).toBeTruthy();
  });

  it("asks a reason before reopening done work", async () => {
    const done = item("i1", { senderId: "me", ownerId: "sam", state: "done", closedAt: iso(T0), outcome: "ok" });
    const { onReopen } = await page({}, {}, done);
    fireEvent.click(screen.getByRole("button", { name: "Reopen" }));
    const dialog = screen.getByRole("dialog", { name: "Reopen" });
    const confirm = within(dialog).getByRole("button", { name: "Reopen" }) as HTMLButtonElement;
    expect(confirm.disabled).toBe(true);
    fireEvent.change(within(dialog).getByRole("textbox"), { target: { value: "Not fixed" } });
    fireEvent.click(confirm);
    expect(onReopen).toHaveBeenCalledWith("Not fixed");
  });

  it("gives the work only to the subject's other active owners", async () => {
    const people = [person("me"), person("sam"), person("ann"), person("old", { deactivatedAt: iso(T0) })];
    const billing = area("billing", { ownerId: "me", ownerIds: ["me", "ann", "old", "zed"] });
    const { onGive } = await page({ people, areas: [billing] });
    expect(giveCandidates(item("i1"), billing, people, "me").map((p) => p.id)).toEqual(["ann"]);
    openMenu("More actions");
    fireEvent.click(screen.getByRole("menuitem", { name: "Give to…" }));
    fireEvent.click(
      within(screen.getByRole("dialog", { name: "Give this to someone" })).getByRole("button", { name: "ANN" }),
    );
    expect(onGive).toHaveBeenCalledWith("ann");
  });

  it("builds its dialogs only when they open, and opens them again, giving focus back to the button that opened one", async () => {
    const billing = area("billing", { ownerId: "me", ownerIds: ["me", "ann"] });
    await page({ people: [person("me"), person("ann")], areas: [billing] });
    expect(document.querySelectorAll('[role="dialog"], [role="menu"]').length).toBe(0);
    const done = screen.getByRole("button", { name: "Mark done" });
    for (let round = 0; round < 2; round++) {
      done.focus();
      fireEvent.click(done);
      const dialog = screen.getByRole("dialog", { name: "Mark done" });
      await waitFor(() => expect(dialog.contains(document.activeElement)).toBe(true));
      fireEvent.keyDown(document.activeElement!, { key: "Escape" });
      expect(screen.queryByRole("dialog")).toBeNull();
      await waitFor(() => expect(document.activeElement).toBe(done));

      openMenu("More actions");
      fireEvent.click(screen.getByRole("menuitem", { name: "Give to…" }));
      const give = screen.getByRole("dialog", { name: "Give this to someone" });
      await waitFor(() => expect(give.contains(document.activeElement)).toBe(true));
      fireEvent.keyDown(document.activeElement!, { key: "Escape" });
      expect(screen.queryByRole("dialog")).toBeNull();
    }
  });

  it.each([
    [
      "a deadline someone chose",
      { dueIsInferred: false, dueAt: iso(T0 + 2 * 86_400_000) },
      "Due Wed, Mar 4",
      "ui-badge--neutral",
    ],
    ["a deadline gone by", { dueIsInferred: false, dueAt: iso(T0 - 86_400_000) }, "1 day late", "ui-badge--danger"],
    ["a date nobody chose, even one gone by", { dueIsInferred: true, dueAt: iso(T0 - 86_400_000) }, null, null],
  ] as const)("says under its title when %s is due", async (_case, due, text, tone) => {
    await page({}, {}, item("i1", due));
    const badges = [...document.querySelectorAll(".conv-meta .ui-badge")].filter((b) =>
      /Due|late|Overdue/.test(b.textContent ?? ""),
    );
    expect(
      badges.map((b) => [
        b.textContent,
        [...b.classList].find((c) => c.startsWith("ui-badge--") && c !== "ui-badge--strong"),
      ]),
    ).toEqual(text ? [[text, tone]] : []);
  });

  it("hides on this device under an icon that does not say delete", async () => {
    await page();
    openMenu("More actions");
    const hide = screen.getByRole("menuitem", { name: "Hide on this device" });
    const trash = render(<Icon name="trash" />)
      .container.querySelector("path")!
      .getAttribute("d");
    expect(hide.querySelector("path")?.getAttribute("d")).not.toBe(trash);
  });

  it("asks for read receipts of other people's confirmed replies when it opens, once each", async () => {
    const replies = [
      event("e_sam", "i1", { actorId: "sam" }),
      event("e_mine", "i1", { actorId: "me" }),
      event("e_new", "i1", { actorId: "sam" }),
    ];
    const delivery = {
      account: "c1:me",
      confirmedIds: ["e_sam", "e_mine"],
      receivedIds: [],
      readIds: [],
      readRequests: [],
      receipts: [],
    };
    const { store } = await page({ events: replies, replyDelivery: delivery });
    expect(store.get().replyDelivery?.readRequests).toEqual(["e_sam"]);
    expect(screen.getAllByRole("article").length).toBe(4);
  });

  it("tells the reader's own actions in the second person, names the subject and who moved it, and says With you", async () => {
    const history = [
      event("e1", "i1", { kind: "created", actorId: "sam", body: null }),
      event("e2", "i1", { kind: "routed", actorId: null, body: null, data: { areaId: "billing" } }),
      event("e3", "i1", { kind: "claimed", actorId: "me", body: null }),
      event("e4", "i1", { kind: "routed", actorId: "me", body: null, data: { areaId: "travel" } }),
      event("e5", "i1", { kind: "routed", actorId: "sam", body: null, data: { areaId: "billing" } }),
      event("e6", "i1", { kind: "owner_transferred", actorId: "sam", body: null, data: { to: "me" } }),
      event("e7", "i1", { kind: "closed", actorId: "me", body: null, data: {} }),
      event("e8", "i1", { kind: "reply", actorId: "me", body: "Booked." }),
    ];
    await page({ events: history, areas: [area("billing", { ownerId: "me", ownerIds: ["me"] }), area("travel")] });
    // The reader's own reply is headed as a name would head it.
    expect(screen.getByRole("article", { name: "You" }).querySelector(".conv-reply__name")?.textContent).toBe("You");
    const lines = [...document.querySelectorAll(".conv-event span")].map((e) => e.textContent);
    // The sending itself is the page's first row, not a history line.
    expect(lines).toEqual([
      "Matched to billing",
      "You took this",
      "You moved this to travel",
      "SAM moved this to billing",
      "SAM gave this to you",
      "You marked this done",
    ]);
    expect(screen.getByText("With you")).toBeTruthy();
    expect(screen.queryByText(/With You/)).toBeNull();
  });

  it("says when a snooze ran out by itself, and the reason given when snoozing", async () => {
    const until = iso(T0 + 7_200_000);
    const history = [
      event("e1", "i1", { kind: "snoozed", actorId: "me", body: "Waiting for the quotes", data: { until } }),
      event("e2", "i1", { kind: "woken", actorId: null, body: null, data: { until } }),
      event("e3", "i1", { kind: "woken", actorId: "sam", body: null }),
    ];
    await page({ events: history });
    const lines = [...document.querySelectorAll(".conv-event > span")].map((e) => e.textContent);
    expect(lines).toEqual([
      expect.stringMatching(/^You snoozed this until /),
      "The snooze ended: back in the queue",
      "SAM woke this",
    ]);
    expect(document.querySelector(".conv-event q")?.textContent).toBe("Waiting for the quotes");
  });

  it("never shows the session token", async () => {
    await page({ events: [event("e1", "i1", { actorId: "sam" })] });
    expect(document.body.innerHTML).not.toContain("secret-token");
  });
});

describe("ReplyComposer", () => {
  function composer(onReply: (body: string, attachmentIds: string[], mentionedPersonIds: string[]) => boolean) {
    const store = new Store(memberState(), { now: () => T0 });
    render(
      <ReplyComposer
        store={store}
        item={store.get().items[0]!}
        meId="me"
        people={store.get().people}
        onReply={onReply}
      />,
    );
    return store;
  }

  it("stages the reply with its mentions and empties the box", () => {
    let store: Store;
    const onReply = vi.fn((body: string) => {
      const current = store.get().items[0]!;
      const result = reply(current, body, context("me", T0));
      if (!result.ok) return false;
      store.applyItem(result.item, result.events);
      return true;
    });
    store = composer(onReply);
    const box = screen.getByRole("textbox", { name: "Reply" }) as HTMLTextAreaElement;
    fireEvent.change(box, { target: { value: "Thanks " } });
    openMenu("Mention someone");
    act(() => {
      fireEvent.click(screen.getByRole("menuitem", { name: "SAM" }));
    });
    fireEvent.click(screen.getByRole("button", { name: "Send" }));
    expect(onReply).toHaveBeenCalledWith("Thanks @SAM ", [], ["sam"]);
    expect(store.get().events.at(-1)).toMatchObject({ kind: "reply", body: "Thanks @SAM" });
    expect(box.value).toBe("");
  });

  it("puts a picked mention at the caret with one space around it and gives the focus back to the text", async () => {
    const onReply = vi.fn(() => true);
    composer(onReply);
    const box = screen.getByRole("textbox", { name: "Reply" }) as HTMLTextAreaElement;
    const cases: [string, number, string][] = [
      ["Thanks there", 7, "Thanks @SAM there"],
      ["Thanks  there", 7, "Thanks @SAM there"],
      ["Hi,there", 3, "Hi, @SAM there"],
    ];
    for (const [text, caret, sent] of cases) {
      fireEvent.change(box, { target: { value: text } });
      box.setSelectionRange(caret, caret);
      openMenu("Mention someone");
      act(() => {
        fireEvent.click(screen.getByRole("menuitem", { name: "SAM" }));
      });
      await waitFor(() => expect(document.activeElement).toBe(box));
      // Ctrl+Enter now belongs to the text again: it sends, and does not open the picker.
      fireEvent.keyDown(box, { key: "Enter", ctrlKey: true });
      expect(screen.queryByRole("menuitem", { name: "SAM" })).toBeNull();
      expect(onReply).toHaveBeenLastCalledWith(sent, [], ["sam"]);
    }
  });

  // The reply callback as the controller gives it: the reply rule of the item actions on a connected store.
  function wired() {
    const store = new Store(memberState(), { now: () => T0 });
    store.connected = true;
    const actions = createItemActions({
      store,
      session: { companyId: "c1", personId: "me" },
      apiOrigin: "http://localhost:8080",
      now: () => NOW,
      saveRecord: async () => {},
    });
    const notices: string[] = [];
    const onReply = (body: string, files: string[], mentioned: string[]) => {
      const ok = actions.reply(store.get().items[0]!, body, files, mentioned);
      if (!ok) notices.push("refused");
      return ok;
    };
    render(
      <ReplyComposer
        store={store}
        item={store.get().items[0]!}
        meId="me"
        people={store.get().people}
        onReply={onReply}
      />,
    );
    return { store, notices };
  }
  const picked = (names: string[]) => {
    const input = document.querySelector<HTMLInputElement>(".conv-composer input[type=file]")!;
    fireEvent.change(input, {
      target: { files: names.map((n) => new File(["%PDF-1.4"], n, { type: "application/pdf" })) },
    });
  };

  it("sends files without text as a reply whose body lists them, with their uploads", async () => {
    const { store, notices } = wired();
    picked(["plan.pdf", "budget.pdf"]);
    await waitFor(() =>
      expect(screen.getAllByRole("listitem").map((li) => li.textContent)).toEqual(["plan.pdf", "budget.pdf"]),
    );
    fireEvent.click(screen.getByRole("button", { name: "Send" }));
    const sent = store.get().events.at(-1)!;
    expect([notices, sent.kind, sent.body]).toEqual([[], "reply", "Files: plan.pdf, budget.pdf"]);
    const uploads = store
      .get()
      .pending.filter((op) => op.kind === "attachment")
      .map((op) => op.id);
    expect(sent.data.attachmentIds).toEqual(uploads);
    expect(uploads).toHaveLength(2);
    expect(store.get().pending.find((op) => op.kind === "reply")?.payload).toMatchObject({
      body: "Files: plan.pdf, budget.pdf",
    });
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.queryAllByRole("listitem")).toHaveLength(0);
  });

  it("still sends nothing with neither text nor files", () => {
    const { store } = wired();
    fireEvent.change(screen.getByRole("textbox", { name: "Reply" }), { target: { value: " \n " } });
    const send = screen.getByRole("button", { name: "Send" }) as HTMLButtonElement;
    expect(send.disabled).toBe(true);
    fireEvent.keyDown(screen.getByRole("textbox", { name: "Reply" }), { key: "Enter", ctrlKey: true });
    expect(store.get().events.filter((e) => e.kind === "reply")).toEqual([]);
  });

  it("keeps the text when the reply cannot be sent, and says so", () => {
    const store = composer(() => false);
    fireEvent.change(screen.getByRole("textbox", { name: "Reply" }), { target: { value: "Hold on" } });
    fireEvent.click(screen.getByRole("button", { name: "Send" }));
    expect(screen.getByRole("alert").textContent).toContain(
      "This reply could not be sent. Your text and files are still here.",
    );
    expect((screen.getByRole("textbox", { name: "Reply" }) as HTMLTextAreaElement).value).toBe("Hold on");
    expect(store.get().replyDrafts?.["c1:me:i1"]?.body).toBe("Hold on");
  });
});

describe("SnoozeSheet", () => {
  const open = item("i1", { dueAt: iso(T0 + 30 * 86_400_000) });

  it.each([
    ["a time in the past", "2026-03-01T08:00", "Pick a time in the future."],
    ["an unreadable time", "", "Pick a time in the future."],
  ])("refuses %s with the rule's text and stays open", (_name, value, text) => {
    const onSnooze = vi.fn();
    render(<SnoozeSheet item={open} now={NOW} timezone="UTC" onSnooze={onSnooze} onCancel={() => {}} />);
    fireEvent.click(screen.getByRole("radio", { name: "Pick a time" }));
    fireEvent.change(screen.getByLabelText("Pick a time", { selector: "input[type=datetime-local]" }), {
      target: { value },
    });
    fireEvent.change(screen.getByLabelText("Why snooze it?"), { target: { value: "Waiting on the bank" } });
    fireEvent.click(screen.getByRole("button", { name: "Snooze" }));
    expect(screen.getByRole("alert").textContent).toBe(text);
    expect(onSnooze).not.toHaveBeenCalled();
  });

  it("snoozes until tomorrow morning in the company's zone with the reason", () => {
    const onSnooze = vi.fn();
    render(<SnoozeSheet item={open} now={NOW} timezone="Europe/Berlin" onSnooze={onSnooze} onCancel={() => {}} />);
    fireEvent.click(screen.getByRole("radio", { name: /Tomorrow morning/ }));
    fireEvent.change(screen.getByLabelText("Why snooze it?"), { target: { value: " Waiting " } });
    fireEvent.click(screen.getByRole("button", { name: "Snooze" }));
    expect(onSnooze).toHaveBeenCalledWith("2026-03-03T08:00:00.000Z", "Waiting");
  });
});

describe("what the item page's forms need", () => {
  it.each([
    [
      "snooze",
      () => render(<SnoozeSheet item={item("i1")} now={NOW} timezone="UTC" onSnooze={() => {}} onCancel={() => {}} />),
      "Snooze until",
      [["Why snooze it?", true, true]],
    ],
    [
      "snooze until a time of one's own",
      () => {
        render(<SnoozeSheet item={item("i1")} now={NOW} timezone="UTC" onSnooze={() => {}} onCancel={() => {}} />);
        fireEvent.click(screen.getByRole("radio", { name: "Pick a time" }));
      },
      "Snooze until",
      [
        ["Pick a time", true, true],
        ["Why snooze it?", true, true],
      ],
    ],
    [
      "reopen",
      async () => {
        await page(
          {},
          {},
          item("i1", { senderId: "me", ownerId: "sam", state: "done", closedAt: iso(T0), outcome: "ok" }),
        );
        fireEvent.click(screen.getByRole("button", { name: "Reopen" }));
      },
      "Reopen",
      [["Why does this need more work?", true, true]],
    ],
    [
      "mark done",
      async () => {
        await page();
        fireEvent.click(screen.getByRole("button", { name: "Mark done" }));
      },
      "Mark done",
      [["What was the outcome? (optional)", false, false]],
    ],
    [
      "a new subject for held work",
      async () => {
        await page(
          {},
          { onCreateSubject: vi.fn() },
          item("i1", { senderId: "me", ownerId: null, areaId: null, state: "needs_routing" }),
        );
        openMenu("More actions");
        fireEvent.click(screen.getByRole("menuitem", { name: "New subject for this" }));
      },
      "New subject for this",
      [
        ["Subject name", true, true],
        ["Manage owners", false, false],
      ],
    ],
  ] as const)("%s: marks the fields it requires before anything is sent", async (_form, open, title, expected) => {
    await open();
    const layer = screen.getByRole("dialog", { name: title });
    expect(requiredMarks(layer)).toEqual(expected);
    expect(screen.queryByRole("alert")).toBeNull();
  });
});

describe("SuggestSheet", () => {
  it("points to a subject by its path, or sends the work back", () => {
    const onSuggest = vi.fn();
    const onSkip = vi.fn();
    const parent = area("ops", { name: "Operations" });
    const child = area("pay", { name: "Payroll", parentId: "ops" });
    render(
      <SuggestSheet areas={[child]} tree={[parent, child]} onSuggest={onSuggest} onSkip={onSkip} onCancel={() => {}} />,
    );
    fireEvent.click(screen.getByRole("button", { name: "Operations / Payroll" }));
    fireEvent.click(screen.getByRole("button", { name: "I don’t know. Send it back" }));
    expect(onSuggest).toHaveBeenCalledWith("pay");
    expect(onSkip).toHaveBeenCalledTimes(1);
  });
});

describe("the page's times", () => {
  afterEach(() => setDeviceZone());

  it.each([
    // device zone, company zone: whether the time names its zone
    ["Europe/Stockholm", "Europe/Stockholm", "Oct 20, 2026, 10:00 AM"],
    ["Europe/Berlin", "Europe/Stockholm", "Oct 20, 2026, 10:00 AM"], // another name, the same clock
    ["UTC", "Europe/Stockholm", "Oct 20, 2026, 10:00 AM (GMT+2)"],
    ["Europe/Stockholm", "America/New_York", "Oct 20, 2026, 4:00 AM (EDT)"],
  ])("on a device in %s, a time in %s reads %j", (device, zone, text) => {
    setDeviceZone(device);
    expect(formatTime("2026-10-20T08:00:00.000Z", zone, "en")).toBe(text);
  });

  it("says in the snooze sheet's times and its own time field which zone they are in where the device's differs", () => {
    setDeviceZone("UTC");
    const view = render(
      <SnoozeSheet
        item={item("i1", { ownerId: "me" })}
        now={iso(T0)}
        timezone="Europe/Stockholm"
        onSnooze={() => {}}
        onCancel={() => {}}
      />,
    );
    expect(view.baseElement.textContent).toContain("(GMT+1)");
    fireEvent.click(screen.getByRole("radio", { name: copy.conversation.snoozeCustom }));
    expect(view.baseElement.textContent).toContain("Times in the company’s zone, Europe/Stockholm (GMT+1)");
    view.unmount();
    setDeviceZone("Europe/Stockholm");
    const same = render(
      <SnoozeSheet
        item={item("i1", { ownerId: "me" })}
        now={iso(T0)}
        timezone="Europe/Stockholm"
        onSnooze={() => {}}
        onCancel={() => {}}
      />,
    );
    fireEvent.click(screen.getByRole("radio", { name: copy.conversation.snoozeCustom }));
    expect(same.baseElement.textContent).not.toContain("GMT");
    expect(same.baseElement.textContent).not.toContain("Times in the company’s zone");
  });

  it("names the day and zone of the Box's and the snooze sheet's ready-made days where the company's calendar is not the computer's", () => {
    // 23:33 on a Thursday in UTC is 00:33 on Friday in Stockholm: the company's tomorrow is Saturday.
    const now = "2026-12-17T23:33:00.000Z";
    const read = () => {
      const due = Object.fromEntries(
        dueOptions(Date.parse(now), "Europe/Stockholm", "en").map((o) => [o.value, o.label]),
      );
      const view = render(
        <SnoozeSheet
          item={item("i1", { ownerId: "me" })}
          now={now}
          timezone="Europe/Stockholm"
          onSnooze={() => {}}
          onCancel={() => {}}
        />,
      );
      const snooze = view.baseElement.textContent ?? "";
      view.unmount();
      return { due: [due.today, due.tomorrow, due.week], snooze };
    };
    setDeviceZone("UTC");
    const apart = read();
    expect(apart.due).toEqual([
      "Today, Fri, Dec 18 (GMT+1)",
      "Tomorrow, Sat, Dec 19 (GMT+1)",
      "This Friday, Dec 18 (GMT+1)",
    ]);
    expect(apart.snooze).toContain("Tomorrow morning, Sat, Dec 19 (GMT+1)");
    setDeviceZone("Europe/Stockholm");
    const alike = read();
    expect(alike.due).toEqual([copy.box.dueToday, copy.box.dueTomorrow, copy.box.dueWeek]);
    expect(alike.snooze).not.toContain("GMT");
  });

  it.each([
    // zone, language, what the reader sees of 20 Oct 2026 08:00 UTC
    ["Europe/Stockholm", "en", "10:00"],
    ["America/New_York", "en", "4:00"],
    ["Europe/Stockholm", "de", "20.10.2026, 10:00"],
    ["Not/AZone", "en", "8:00"],
  ])("in %s for %s: %s", (zone, language, text) => {
    expect(formatTime("2026-10-20T08:00:00.000Z", zone, language)).toContain(text);
  });
});
