import { describe, expect, it } from "vitest";
import * as rules from "../src/index";
import type { ActionContext, Item, Result } from "../src/index";
import { ctx, item, T0 } from "./fixtures";

const DAY = 86_400_000;
const at = (ms: number) => new Date(ms).toISOString();
const t0 = Date.parse(T0);
const target = { areaId: "a9", ownerIds: ["x", "y"], fallbackId: "fb", label: "Facilities" };

function refused(r: Result): string {
  if (r.ok) throw new Error("expected a refusal, got success");
  return r.reason;
}

function succeeded(r: Result) {
  if (!r.ok) throw new Error("expected success, got: " + r.reason);
  return r;
}

type Call = (i: Item, c: ActionContext) => Result;

// Each row fails one check while also failing the checks after it, so the order shows.
const refusals: [string, Partial<Item>, string | null, Call, string][] = [
  [
    "deliver: not scheduled",
    { state: "open" },
    null,
    (i, c) => rules.deliver(i, c),
    "Only a scheduled item can be delivered.",
  ],
  [
    "markDone: not delivered",
    { state: "needs_routing" },
    "stranger",
    (i, c) => rules.markDone(i, null, c),
    "This item has not been delivered yet.",
  ],
  [
    "markDone: stranger",
    { type: "decision" },
    "stranger",
    (i, c) => rules.markDone(i, null, c),
    "Only the owner can close this.",
  ],
  [
    "markDone: sender of a decision",
    { type: "decision" },
    "sender",
    (i, c) => rules.markDone(i, "Yes", c),
    "Only the owner can close this.",
  ],
  [
    "markDone: decision without outcome",
    { type: "decision" },
    "owner",
    (i, c) => rules.markDone(i, " \n ", c),
    "A decision needs one line saying what was decided.",
  ],
  [
    "markDone: long outcome",
    {},
    "owner",
    (i, c) => rules.markDone(i, "x".repeat(501), c),
    "Keep the outcome under 500 characters.",
  ],
  [
    "markDone: long before trimming",
    {},
    "owner",
    (i, c) => rules.markDone(i, "x".repeat(499) + "   ", c),
    "Keep the outcome under 500 characters.",
  ],
  [
    "withdraw: not sender",
    { state: "done" },
    "owner",
    (i, c) => rules.withdraw(i, c),
    "Only the person who sent this can withdraw it.",
  ],
  [
    "reopen: no reason",
    { state: "open", hasReopened: true },
    "stranger",
    (i, c) => rules.reopen(i, " ", c),
    "Add a reason for reopening.",
  ],
  [
    "reopen: long reason",
    { state: "open" },
    "stranger",
    (i, c) => rules.reopen(i, "r".repeat(501), c),
    "Keep the reason under 500 characters.",
  ],
  [
    "reopen: still open",
    { state: "open", hasReopened: true },
    "stranger",
    (i, c) => rules.reopen(i, "why", c),
    "This is still open.",
  ],
  [
    "reopen: not sender",
    { state: "done", hasReopened: true },
    "owner",
    (i, c) => rules.reopen(i, "why", c),
    "Only the person who sent this can reopen it.",
  ],
  [
    "reopen: once",
    { state: "done", hasReopened: true, closedAt: null },
    "sender",
    (i, c) => rules.reopen(i, "why", c),
    "This has been reopened once. That is the limit.",
  ],
  [
    "reopen: no close time",
    { state: "done", closedAt: null },
    "sender",
    (i, c) => rules.reopen(i, "why", c),
    "This item has no close time.",
  ],
  [
    "reopen: too late",
    { state: "done", closedAt: at(t0 - 7 * DAY - 1) },
    "sender",
    (i, c) => rules.reopen(i, "why", c),
    "This closed more than seven days ago. Send a new one.",
  ],
  [
    "reopen: closed in the future",
    { state: "done", closedAt: at(t0 + 1) },
    "sender",
    (i, c) => rules.reopen(i, "why", c),
    "This cannot be reopened now.",
  ],
  [
    "reopen: unreadable close time",
    { state: "done", closedAt: "yesterday" },
    "sender",
    (i, c) => rules.reopen(i, "why", c),
    "This cannot be reopened now.",
  ],
  ["reply: closed", { state: "done" }, "stranger", (i, c) => rules.reply(i, "", c), "This is closed."],
  [
    "reply: not a member",
    {},
    "stranger",
    (i, c) => rules.reply(i, "", { ...c, companyMember: false }),
    "Only people in this company can reply.",
  ],
  ["reply: member without id", {}, null, (i, c) => rules.reply(i, "hi", c), "Only people in this company can reply."],
  ["reply: blank", {}, "sender", (i, c) => rules.reply(i, " \n\t\u00a0", c), "Nothing to send."],
  ["reply: long", {}, "owner", (i, c) => rules.reply(i, "x".repeat(4001), c), "Keep a reply under 4000 characters."],
  [
    "claim: someone else",
    { state: "scheduled" },
    "sender",
    (i, c) => rules.claim(i, c),
    "Someone else is responsible for this.",
  ],
  [
    "claim: not eligible",
    { ownerId: null, eligibleOwnerIds: ["x"] },
    "y",
    (i, c) => rules.claim(i, c),
    "Only the author or an eligible subject owner can claim this routed post when it is available.",
  ],
  [
    "claim: not delivered",
    { ownerId: null, eligibleOwnerIds: ["x"], deliveredAt: null },
    "x",
    (i, c) => rules.claim(i, c),
    "Only the author or an eligible subject owner can claim this routed post when it is available.",
  ],
  [
    "claim: no subject",
    { ownerId: null, areaId: null, state: "needs_routing" },
    "sender",
    (i, c) => rules.claim(i, c),
    "Only the author or an eligible subject owner can claim this routed post when it is available.",
  ],
  [
    "assignUnclaimed: FYI",
    { type: "fyi", state: "done" },
    null,
    (i, c) => rules.assignUnclaimed(i, "x", c),
    "An FYI is never assigned.",
  ],
  [
    "assignUnclaimed: undelivered",
    { deliveredAt: null },
    null,
    (i, c) => rules.assignUnclaimed(i, "x", c),
    "Only delivered, open work can be assigned.",
  ],
  [
    "assignUnclaimed: owned",
    { eligibleOwnerIds: ["x"] },
    null,
    (i, c) => rules.assignUnclaimed(i, "y", c),
    "Someone is already responsible for this.",
  ],
  [
    "assignUnclaimed: not eligible",
    { ownerId: null, eligibleOwnerIds: ["x"] },
    null,
    (i, c) => rules.assignUnclaimed(i, "y", c),
    "Choose one of the subject owners.",
  ],
  [
    "handOffHeld: not held",
    {},
    null,
    (i, c) => rules.handOffHeld(i, { ...target, ownerIds: [] }, T0, false, c),
    "Only work waiting for a subject is handed off.",
  ],
  [
    "handOffHeld: nobody",
    { state: "needs_routing" },
    null,
    (i, c) => rules.handOffHeld(i, { ...target, areaId: null, ownerIds: [] }, T0, false, c),
    "Nobody can take this.",
  ],
  [
    "handOffHeld: no subject, two owners",
    { state: "clarifying" },
    null,
    (i, c) => rules.handOffHeld(i, { ...target, areaId: null }, T0, false, c),
    "Without a subject the work needs exactly one owner.",
  ],
  [
    "reassign: not in a queue",
    { state: "needs_routing" },
    "stranger",
    (i, c) => rules.reassign(i, null, T0, c),
    "This item is not in anyone’s queue yet.",
  ],
  [
    "reassign: not owner",
    {},
    "sender",
    (i, c) => rules.reassign(i, null, T0, c),
    "Only the current owner can send this back.",
  ],
  ["retype: closed", { state: "done" }, "stranger", (i, c) => rules.retype(i, "request", null, c), "This is closed."],
  [
    "retype: stranger",
    {},
    "stranger",
    (i, c) => rules.retype(i, "request", null, c),
    "Only the two people on this item can change its type.",
  ],
  [
    "snooze: not open",
    { state: "snoozed", hasSnoozed: true },
    "stranger",
    (i, c) => rules.snooze(i, "", "", c),
    "Only an item in your queue can be snoozed.",
  ],
  [
    "snooze: not owner",
    { hasSnoozed: true },
    "sender",
    (i, c) => rules.snooze(i, "", "", c),
    "Only the owner can snooze this.",
  ],
  [
    "snooze: once",
    { hasSnoozed: true },
    "owner",
    (i, c) => rules.snooze(i, "", "", c),
    "You have snoozed this once. That is the limit.",
  ],
  ["snooze: no reason", {}, "owner", (i, c) => rules.snooze(i, "", "  ", c), "Say why, in a few words."],
  ["snooze: now", {}, "owner", (i, c) => rules.snooze(i, T0, "later", c), "Pick a time in the future."],
  [
    "snooze: loose date text",
    {},
    "owner",
    (i, c) => rules.snooze(i, "Oct 30 2026", "later", c),
    "Pick a time in the future.",
  ],
  [
    "snooze: impossible date",
    {},
    "owner",
    (i, c) => rules.snooze(i, "2026-11-31T10:00:00.000Z", "later", c),
    "Pick a time in the future.",
  ],
  [
    "snooze: past the deadline",
    { dueIsInferred: false, dueAt: "2026-10-23T15:00:00.000Z" },
    "owner",
    (i, c) => rules.snooze(i, "2026-10-23T15:01:00.000Z", "later", c),
    "That is past the deadline.",
  ],
  ["wake: not snoozed", {}, null, (i, c) => rules.wake(i, c), "This item is not snoozed."],
  ["wakeNow: not snoozed", {}, "stranger", (i, c) => rules.wakeNow(i, c), "This item is not snoozed."],
  [
    "wakeNow: not owner",
    { state: "snoozed" },
    "sender",
    (i, c) => rules.wakeNow(i, c),
    "Only the owner can wake this.",
  ],
  [
    "transferOwner: stale",
    { state: "done" },
    "stranger",
    (i, c) => rules.transferOwner(i, "owner", [], T0, 2, c),
    "This work changed. Review its current status and try again.",
  ],
  [
    "transferOwner: not a member",
    {},
    "owner",
    (i, c) => rules.transferOwner(i, "x", ["x"], T0, 3, { ...c, companyMember: false }),
    "Only the current responsible person can transfer this work.",
  ],
  [
    "transferOwner: not owner",
    { state: "done" },
    "sender",
    (i, c) => rules.transferOwner(i, "x", ["x"], T0, 3, c),
    "Only the current responsible person can transfer this work.",
  ],
  [
    "transferOwner: undelivered",
    { state: "needs_routing" },
    "owner",
    (i, c) => rules.transferOwner(i, "owner", [], T0, 3, c),
    "Only delivered work can be transferred.",
  ],
  [
    "transferOwner: to oneself",
    {},
    "owner",
    (i, c) => rules.transferOwner(i, "owner", ["owner", "x"], T0, 3, c),
    "Choose another active owner of this subject.",
  ],
  [
    "transferOwner: outsider",
    {},
    "owner",
    (i, c) => rules.transferOwner(i, "z", ["owner", "x"], T0, 3, c),
    "Choose another active owner of this subject.",
  ],
  [
    "changeDue: stale",
    { state: "done" },
    "stranger",
    (i, c) => rules.changeDue(i, "bad", c, 2),
    "This work changed. Review its current date and try again.",
  ],
  [
    "changeDue: past",
    { state: "done" },
    "stranger",
    (i, c) => rules.changeDue(i, "2026-10-20T07:00:00Z", c),
    "Choose a future due date.",
  ],
  [
    "changeDue: impossible day",
    {},
    "owner",
    (i, c) => rules.changeDue(i, "2026-02-30T17:00:00Z", c),
    "Choose a future due date.",
  ],
  [
    "changeDue: impossible day in the future",
    {},
    "owner",
    (i, c) => rules.changeDue(i, "2027-02-29T17:00:00Z", c),
    "Choose a future due date.",
  ],
  [
    "changeDue: no seconds",
    {},
    "owner",
    (i, c) => rules.changeDue(i, "2026-12-01T17:00Z", c),
    "Choose a future due date.",
  ],
  [
    "changeDue: no zone",
    {},
    "owner",
    (i, c) => rules.changeDue(i, "2026-12-01T17:00:00", c),
    "Choose a future due date.",
  ],
  [
    "changeDue: closed",
    { state: "done" },
    "stranger",
    (i, c) => rules.changeDue(i, "2026-12-01T17:00:00Z", c),
    "This is closed.",
  ],
  [
    "changeDue: stranger",
    { dueIsInferred: false },
    "stranger",
    (i, c) => rules.changeDue(i, "2026-12-01T17:00:00Z", c),
    "Only the two people on this item can change the date.",
  ],
  [
    "changeDue: chosen date",
    { dueIsInferred: false },
    "sender",
    (i, c) => rules.changeDue(i, "2026-12-01T17:00:00Z", c),
    "This date came from the request itself.",
  ],
  [
    "nudge: not open",
    { state: "snoozed", type: "fyi" },
    null,
    (i, c) => rules.nudge(i, c),
    "Only an open item is nudged.",
  ],
  ["nudge: FYI", { type: "fyi" }, null, (i, c) => rules.nudge(i, c), "An FYI is never nudged."],
  ["nudge: inferred", {}, null, (i, c) => rules.nudge(i, c), "Nobody set this deadline, so nobody is chased about it."],
  [
    "escalate: closed",
    { state: "done", type: "fyi" },
    null,
    (i, c) => rules.escalate(i, "owner", T0, "x", c),
    "This is closed.",
  ],
  ["escalate: FYI", { type: "fyi" }, null, (i, c) => rules.escalate(i, "owner", T0, "x", c), "An FYI never escalates."],
  [
    "escalate: same owner",
    {},
    null,
    (i, c) => rules.escalate(i, "owner", T0, "deadline_passed", c),
    "That is already the owner.",
  ],
  [
    "escalate: inferred deadline",
    {},
    null,
    (i, c) => rules.escalate(i, "fb", T0, "deadline_passed", c),
    "Nobody set this deadline, so it does not escalate.",
  ],
  ["autoCloseFyi: not FYI", { state: "done" }, null, (i, c) => rules.autoCloseFyi(i, c), "Only an FYI auto-closes."],
  [
    "autoCloseFyi: undelivered",
    { type: "fyi", deliveredAt: null },
    null,
    (i, c) => rules.autoCloseFyi(i, c),
    "This has not been delivered.",
  ],
  [
    "autoCloseFyi: unreadable delivery",
    { type: "fyi", deliveredAt: "soon" },
    null,
    (i, c) => rules.autoCloseFyi(i, c),
    "This has not been delivered.",
  ],
  [
    "autoCloseFyi: 6 days 23 hours",
    { type: "fyi", deliveredAt: at(t0 - 7 * DAY + 3_600_000) },
    null,
    (i, c) => rules.autoCloseFyi(i, c),
    "Not yet seven days.",
  ],
  ["seenFyi: not FYI", { state: "done" }, "owner", (i, c) => rules.seenFyi(i, c), "Only an FYI closes on being seen."],
  ["seenFyi: not owner", { type: "fyi" }, "sender", (i, c) => rules.seenFyi(i, c), "Only the recipient closes this."],
];

describe("refusals", () => {
  it.each(refusals)("%s", (_name, over, actor, call, reason) => {
    const before = item(over);
    const copy = JSON.parse(JSON.stringify(before));
    expect(refused(call(before, ctx(actor)))).toBe(reason);
    expect(before).toEqual(copy);
  });

  it("refuses text arguments that are not text instead of throwing", () => {
    const bad = 42 as unknown as string;
    expect(refused(rules.reply(item(), bad, ctx("owner")))).toBe("Nothing to send.");
    expect(refused(rules.reopen(item({ state: "done", closedAt: T0 }), bad, ctx("sender")))).toBe(
      "Add a reason for reopening.",
    );
    expect(refused(rules.snooze(item(), "2026-10-21T08:00:00Z", bad, ctx("owner")))).toBe("Say why, in a few words.");
    expect(refused(rules.snooze(item(), bad, "x", ctx("owner")))).toBe("Pick a time in the future.");
    expect(refused(rules.markDone(item({ type: "decision" }), bad, ctx("owner")))).toBe(
      "A decision needs one line saying what was decided.",
    );
    expect(refused(rules.changeDue(item(), bad, ctx("owner")))).toBe("Choose a future due date.");
  });
});

describe("successes that change nothing", () => {
  it.each<[string, Partial<Item>, string | null, Call]>([
    ["closing a closed item", { state: "done" }, "owner", (i, c) => rules.markDone(i, "again", c)],
    ["withdrawing a closed item", { state: "done" }, "sender", (i, c) => rules.withdraw(i, c)],
    ["claiming one's own open item", {}, "owner", (i, c) => rules.claim(i, c)],
    ["retyping to the same type", {}, "sender", (i, c) => rules.retype(i, "request", null, c)],
    ["closing a closed FYI on sight", { type: "fyi", state: "done" }, "owner", (i, c) => rules.seenFyi(i, c)],
    ["auto-closing a closed FYI", { type: "fyi", state: "done" }, null, (i, c) => rules.autoCloseFyi(i, c)],
  ])("%s keeps item and version and writes no event", (_name, over, actor, call) => {
    const before = item(over);
    const r = succeeded(call(before, ctx(actor)));
    expect(r.item).toBe(before);
    expect(r.events).toEqual([]);
  });
});

const LATER = "2026-10-20T09:00:00.000Z";

// rule, item, actor, call, fields of the next item, the one event (kind, actor, body, data) or none
const successes: [
  string,
  Partial<Item>,
  string | null,
  Call,
  Partial<Item>,
  [string, string | null, string | null, object] | null,
][] = [
  [
    "deliver",
    { state: "scheduled", deliveredAt: null },
    "svc",
    (i, c) => rules.deliver(i, c),
    { state: "open", deliveredAt: LATER, deliverAt: T0 },
    ["delivered", null, null, {}],
  ],
  [
    "markDone by owner",
    { state: "snoozed", snoozedUntil: T0 },
    "owner",
    (i, c) => rules.markDone(i, "  shipped \n", c),
    { state: "done", closedAt: LATER, outcome: "shipped", snoozedUntil: null },
    ["closed", "owner", "shipped", {}],
  ],
  [
    "markDone by sender keeps the old outcome",
    { type: "question", outcome: "old" },
    "sender",
    (i, c) => rules.markDone(i, null, c),
    { state: "done", outcome: "old" },
    ["closed", "sender", null, {}],
  ],
  [
    "markDone with exactly 500",
    { type: "decision" },
    "owner",
    (i, c) => rules.markDone(i, "y".repeat(500), c),
    { outcome: "y".repeat(500) },
    ["closed", "owner", "y".repeat(500), {}],
  ],
  [
    "withdraw a held decision",
    { type: "decision", state: "needs_routing", ownerId: null, outcome: " " },
    "sender",
    (i, c) => rules.withdraw(i, c),
    { state: "done", closedAt: LATER, outcome: "Withdrawn" },
    ["closed", "sender", null, { withdrawn: true }],
  ],
  [
    "withdraw a decision with an outcome",
    { type: "decision", outcome: "No" },
    "sender",
    (i, c) => rules.withdraw(i, c),
    { outcome: "No" },
    ["closed", "sender", null, { withdrawn: true }],
  ],
  [
    "reopen at exactly 7 days",
    { state: "done", closedAt: at(Date.parse(LATER) - 7 * DAY), outcome: "x" },
    "sender",
    (i, c) => rules.reopen(i, "  " + "r".repeat(500) + "\n", c),
    { state: "open", closedAt: null, hasReopened: true, ownerId: "owner", outcome: "x" },
    ["reopened", "sender", "r".repeat(500), {}],
  ],
  [
    "reply of exactly 4000 after trimming",
    {},
    "member",
    (i, c) => rules.reply(i, "\n" + "z".repeat(4000) + "  ", c),
    {},
    ["reply", "member", "z".repeat(4000), {}],
  ],
  [
    "claim by an eligible owner",
    { ownerId: null, eligibleOwnerIds: ["x", "y"], claimedAt: null },
    "y",
    (i, c) => rules.claim(i, c),
    { ownerId: "y", claimedAt: LATER, eligibleOwnerIds: ["x", "y"], deliveredAt: T0 },
    ["claimed", "y", null, { ownerId: "y" }],
  ],
  [
    "claim by the sender of scheduled work",
    { ownerId: null, state: "scheduled", deliveredAt: null, deliverAt: null },
    "sender",
    (i, c) => rules.claim(i, c),
    { ownerId: "sender", state: "open", deliverAt: LATER, deliveredAt: LATER },
    ["claimed", "sender", null, { ownerId: "sender" }],
  ],
  [
    "assignUnclaimed",
    { ownerId: null, eligibleOwnerIds: ["x"], claimedAt: null },
    "svc",
    (i, c) => rules.assignUnclaimed(i, "x", c),
    { ownerId: "x", claimedAt: LATER },
    ["claimed", null, null, { ownerId: "x", reason: "unclaimed" }],
  ],
  [
    "handOffHeld to shared owners",
    { state: "needs_routing", ownerId: null, areaId: null, eligibleOwnerIds: [], claimedAt: null, deliveredAt: null },
    null,
    (i, c) => rules.handOffHeld(i, target, "2030-01-01T00:00:00.000Z", true, c),
    {
      state: "open",
      areaId: "a9",
      ownerId: null,
      eligibleOwnerIds: ["x", "y"],
      claimedAt: null,
      fallbackOwnerId: "fb",
      urgent: true,
      deliverAt: LATER,
      deliveredAt: LATER,
    },
    [
      "reassigned",
      null,
      "Nobody chose a subject, so this went to Facilities.",
      { from: null, to: null, reason: "unrouted", areaId: "a9" },
    ],
  ],
  [
    "handOffHeld without a subject, one owner named twice",
    { state: "clarifying", ownerId: null, areaId: null, urgent: true },
    null,
    (i, c) =>
      rules.handOffHeld(i, { areaId: null, ownerIds: ["boss", "boss"], fallbackId: null, label: "Ada" }, T0, false, c),
    { areaId: null, ownerId: "boss", eligibleOwnerIds: ["boss"], claimedAt: LATER, urgent: true },
    [
      "reassigned",
      null,
      "Nobody chose a subject, so this went to Ada.",
      { from: null, to: "boss", reason: "unrouted", areaId: null },
    ],
  ],
  [
    "reassign to nobody",
    { state: "snoozed" },
    "owner",
    (i, c) => rules.reassign(i, null, T0, c),
    { state: "needs_routing", ownerId: null, eligibleOwnerIds: [], claimedAt: null, areaId: "a1", deliveredAt: T0 },
    ["reassigned", "owner", null, { from: "owner", to: null, suggested: false }],
  ],
  [
    "reassign to a person",
    { state: "snoozed", snoozedUntil: LATER },
    "owner",
    (i, c) => rules.reassign(i, "x", "2030-01-01T00:00:00.000Z", c),
    {
      state: "open",
      ownerId: "x",
      eligibleOwnerIds: ["x"],
      claimedAt: LATER,
      deliverAt: LATER,
      deliveredAt: LATER,
      snoozedUntil: null,
    },
    ["reassigned", "owner", null, { from: "owner", to: "x", suggested: true }],
  ],
  [
    "retype an inferred date",
    { type: "request" },
    "owner",
    (i, c) => rules.retype(i, "question", "2026-10-21T15:00:00.000Z", c),
    { type: "question", dueAt: "2026-10-21T15:00:00.000Z" },
    ["retyped", "owner", null, { from: "request", to: "question" }],
  ],
  [
    "retype keeps a chosen date",
    { dueIsInferred: false },
    "sender",
    (i, c) => rules.retype(i, "fyi", "2026-10-21T15:00:00.000Z", c),
    { type: "fyi", dueAt: "2026-10-23T15:00:00.000Z" },
    ["retyped", "sender", null, { from: "request", to: "fyi" }],
  ],
  [
    "snooze exactly to the deadline",
    { dueIsInferred: false, dueAt: "2026-10-23T17:00:00+02:00" },
    "owner",
    (i, c) => rules.snooze(i, "2026-10-23T15:00:00Z", " busy ", c),
    { state: "snoozed", snoozedUntil: "2026-10-23T15:00:00Z", hasSnoozed: true },
    ["snoozed", "owner", "busy", { until: "2026-10-23T15:00:00Z" }],
  ],
  [
    "snooze past an inferred date",
    {},
    "owner",
    (i, c) => rules.snooze(i, "2027-01-01T00:00:00.000Z", "later", c),
    { state: "snoozed" },
    ["snoozed", "owner", "later", { until: "2027-01-01T00:00:00.000Z" }],
  ],
  [
    "wake",
    { state: "snoozed", snoozedUntil: T0, hasSnoozed: true },
    null,
    (i, c) => rules.wake(i, c),
    { state: "open", snoozedUntil: null, hasSnoozed: true },
    null,
  ],
  [
    "wakeNow",
    { state: "snoozed", snoozedUntil: T0, hasSnoozed: true },
    "owner",
    (i, c) => rules.wakeNow(i, c),
    { state: "open", snoozedUntil: null, hasSnoozed: true },
    ["woken", "owner", null, {}],
  ],
  [
    "transferOwner",
    { state: "snoozed", snoozedUntil: T0 },
    "owner",
    (i, c) => rules.transferOwner(i, "x", ["owner", "x"], "2030-01-01T00:00:00.000Z", 3, c),
    {
      state: "open",
      ownerId: "x",
      eligibleOwnerIds: ["owner", "x"],
      claimedAt: null,
      deliverAt: LATER,
      deliveredAt: LATER,
      snoozedUntil: null,
    },
    ["owner_transferred", "owner", null, { from: "owner", to: "x", expectedVersion: 3 }],
  ],
  [
    "changeDue of an inferred date",
    {},
    "sender",
    (i, c) => rules.changeDue(i, "2026-12-01T17:00:00+01:00", c),
    { dueAt: "2026-12-01T17:00:00+01:00", dueIsInferred: false },
    ["due_changed", "sender", null, { from: null, to: "2026-12-01T17:00:00+01:00" }],
  ],
  [
    "changeDue again with the version",
    { dueIsInferred: false },
    "owner",
    (i, c) => rules.changeDue(i, "2026-12-01T16:00:00.000Z", c, 3),
    { dueAt: "2026-12-01T16:00:00.000Z", dueIsInferred: false },
    [
      "due_changed",
      "owner",
      null,
      { from: "2026-10-23T15:00:00.000Z", to: "2026-12-01T16:00:00.000Z", expectedVersion: 3 },
    ],
  ],
  ["nudge", { dueIsInferred: false }, null, (i, c) => rules.nudge(i, c), {}, ["nudged", null, null, {}]],
  [
    "escalate on departure whoever set the date",
    { state: "snoozed", watcherIds: ["w"] },
    null,
    (i, c) => rules.escalate(i, "fb", T0, "departure", c),
    {
      state: "open",
      ownerId: "fb",
      eligibleOwnerIds: ["fb"],
      claimedAt: LATER,
      watcherIds: ["w", "owner"],
      deliverAt: LATER,
      deliveredAt: LATER,
    },
    ["escalated", null, null, { from: "owner", to: "fb", reason: "departure" }],
  ],
  [
    "escalate keeps a watcher once",
    { dueIsInferred: false, watcherIds: ["owner"] },
    null,
    (i, c) => rules.escalate(i, "fb", T0, "deadline_passed", c),
    { watcherIds: ["owner"] },
    ["escalated", null, null, { from: "owner", to: "fb", reason: "deadline_passed" }],
  ],
  [
    "autoCloseFyi at 7 days",
    { type: "fyi", deliveredAt: at(Date.parse(LATER) - 7 * DAY) },
    null,
    (i, c) => rules.autoCloseFyi(i, c),
    { state: "done", closedAt: LATER },
    ["closed", null, null, { auto: true }],
  ],
  [
    "seenFyi",
    { type: "fyi" },
    "owner",
    (i, c) => rules.seenFyi(i, c),
    { state: "done", closedAt: LATER },
    ["closed", "owner", null, { seen: true }],
  ],
];

describe("successes", () => {
  it.each(successes)("%s", (_name, over, actor, call, fields, ev) => {
    const before = item(over);
    const copy = JSON.parse(JSON.stringify(before));
    const r = succeeded(call(before, ctx(actor, LATER)));
    expect(before).toEqual(copy);
    expect(r.item).toMatchObject({ ...fields, version: before.version + 1, updatedAt: LATER });
    if (ev === null) return expect(r.events).toEqual([]);
    const [kind, actorId, body, data] = ev;
    expect(r.events).toEqual([{ id: "e_1", itemId: before.id, actorId, kind, body, data, createdAt: LATER }]);
  });
});

describe("rule details", () => {
  it("reads the clock once for each stamp, arriving with one reading", () => {
    let n = 0;
    const c: ActionContext = {
      actorId: "owner",
      companyMember: true,
      clock: { now: () => at(t0 + ++n) },
      eventId: () => "e",
    };
    const r = succeeded(rules.reassign(item(), "x", T0, c));
    expect(r.item.deliverAt).toBe(r.item.deliveredAt);
    const stamps = [r.item.claimedAt, r.item.deliveredAt, r.item.updatedAt, r.events[0]!.createdAt];
    expect(new Set(stamps).size).toBe(4);
    expect(n).toBe(4);
  });

  it("lets a company member reply but not a non-member, and anyone on the item either way", () => {
    expect(rules.reply(item(), "hi", ctx("member")).ok).toBe(true);
    expect(rules.reply(item(), "hi", ctx("member", T0, false)).ok).toBe(false);
    expect(rules.reply(item(), "hi", ctx("sender", T0, false)).ok).toBe(true);
    expect(rules.reply(item(), "hi", ctx("owner", T0, false)).ok).toBe(true);
  });

  it("limits reopening to once even within the window", () => {
    const closed = item({ state: "done", closedAt: T0 });
    const c = ctx("sender", at(t0 + DAY));
    const open = succeeded(rules.reopen(closed, "not fixed", c)).item;
    const again = succeeded(rules.markDone(open, null, ctx("owner", at(t0 + DAY)))).item;
    expect(refused(rules.reopen(again, "still not", c))).toBe("This has been reopened once. That is the limit.");
  });

  it("returns withdrawn held work to waiting for a subject when reopened", () => {
    const held = item({ state: "needs_routing", ownerId: null, eligibleOwnerIds: [], areaId: null, claimedAt: null });
    const withdrawn = succeeded(rules.withdraw(held, ctx("sender"))).item;
    const back = succeeded(rules.reopen(withdrawn, "I still need it", ctx("sender", LATER))).item;
    expect(back).toMatchObject({
      state: "needs_routing",
      ownerId: null,
      areaId: null,
      closedAt: null,
      hasReopened: true,
    });
    // shared work waiting for a claim comes back open and claimable
    const shared = item({ ownerId: null, eligibleOwnerIds: ["x"], state: "done", closedAt: T0 });
    const reopened = succeeded(rules.reopen(shared, "again", ctx("sender", LATER))).item;
    expect(reopened.state).toBe("open");
    expect(rules.canClaimItem(reopened, "x")).toBe(true);
  });

  it("does not give a snooze back when woken early", () => {
    const snoozed = succeeded(rules.snooze(item(), LATER, "lunch", ctx("owner"))).item;
    const woken = succeeded(rules.wakeNow(snoozed, ctx("owner"))).item;
    expect(refused(rules.snooze(woken, "2026-10-21T09:00:00.000Z", "again", ctx("owner")))).toBe(
      "You have snoozed this once. That is the limit.",
    );
  });

  it.each([
    ["sender, open", {}, "sender", false], // someone owns it
    ["sender, scheduled", { ownerId: null, state: "scheduled", deliveredAt: null }, "sender", true],
    ["sender, held", { ownerId: null, state: "needs_routing" }, "sender", false],
    ["eligible, delivered", { ownerId: null, eligibleOwnerIds: ["x"] }, "x", true],
    ["eligible, scheduled", { ownerId: null, eligibleOwnerIds: ["x"], state: "scheduled" }, "x", false],
    ["eligible list absent", { ownerId: null, eligibleOwnerIds: undefined }, "x", false],
    ["empty subject id", { ownerId: null, areaId: "", eligibleOwnerIds: ["x"] }, "x", false],
    ["empty actor", { ownerId: null, eligibleOwnerIds: [""] }, "", false],
    ["no actor", { ownerId: null }, null, false],
  ] as const)("canClaimItem: %s", (_name, over, actor, expected) => {
    expect(rules.canClaimItem(item(over as Partial<Item>), actor)).toBe(expected);
  });

  it.each([
    ["at close", 0, true],
    ["7 days", 7 * DAY, true],
    ["7 days and 1 ms", 7 * DAY + 1, false],
    ["before close", -1, false],
  ])("canReopenItem %s", (_name, since, expected) => {
    const closed = item({ state: "done", closedAt: T0 });
    expect(rules.canReopenItem(closed, "sender", at(t0 + since))).toBe(expected);
    expect(rules.canReopenItem(closed, "owner", at(t0 + since))).toBe(false);
  });

  it("systemClock gives the instant form", () => {
    expect(rules.parseInstant(rules.systemClock.now())).not.toBeNull();
    expect(rules.systemClock.now()).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
  });
});
