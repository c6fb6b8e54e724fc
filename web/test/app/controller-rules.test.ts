// The controller's pure rules: the shortcut table, notification tags, capabilities, the AI budget, links.
import { describe, expect, it } from "vitest";
import { capabilityPatch, DEFAULT_MAX_ATTACHMENT_BYTES, knownProviders } from "../../src/app/effects/connection";
import { shortcut, type ShortcutInput } from "../../src/app/effects/host";
import { aiPauseOf, badgeSignal } from "../../src/app/effects/session";
import { talkOfTag } from "../../src/app/effects/talks";
import { resolveItemLink, type ItemLink } from "../../src/app/links/item-link";
import {
  clearReviewLink,
  pendingReviewLink,
  resolveReviewLink,
  REVIEW_LINK_KEY,
} from "../../src/app/links/review-link";
import { restoredPlace } from "../../src/app/links/saved-place";
import { captureTake, consumeTake, pendingTake } from "../../src/app/links/take";
import { initialTalkLinks } from "../../src/app/links/talk-links";

const TALK = "tk_0123456789ABCDEFGHJKMNPQRS";
const WRAPUP = "xw_0123456789ABCDEFGHJKMNPQRS";
const API = "http://localhost:8080";
const NOW = 1_800_000_000_000;

const keys = (over: Partial<ShortcutInput>): ShortcutInput => ({
  key: "x",
  ctrlOrCmd: false,
  typing: false,
  handled: false,
  installing: false,
  severalCompanies: false,
  collaborator: false,
  overlayOpen: false,
  itemOpen: false,
  ...over,
});

describe("the shortcut table", () => {
  it.each([
    ["any key while installing", { installing: true, key: "Escape", overlayOpen: true }, { prevent: true }],
    ["Ctrl+Space", { key: " ", ctrlOrCmd: true, typing: true }, { prevent: true, nav: { overlay: "box" } }],
    [
      "Ctrl+,",
      { key: ",", ctrlOrCmd: true },
      { prevent: true, nav: { overlay: "settings", settingsOpenOn: "profile" } },
    ],
    [
      "Ctrl+. with several companies, also while typing",
      { key: ".", ctrlOrCmd: true, typing: true, severalCompanies: true },
      { prevent: true, nav: { companyMenuOpen: true } },
    ],
    ["Ctrl+. with one company", { key: ".", ctrlOrCmd: true }, null],
    [
      "m for a collaborator",
      { key: "m", collaborator: true },
      { prevent: false, notice: "Subjects are managed by company members." },
    ],
    ["M while typing", { key: "M", typing: true }, null],
    ["Ctrl+M", { key: "m", ctrlOrCmd: true }, null],
    ["? while typing", { key: "?", typing: true }, null],
    ["?", { key: "?" }, { prevent: false, nav: { overlay: "shortcuts" } }],
    [
      "Escape over an overlay and an item",
      { key: "Escape", overlayOpen: true, itemOpen: true },
      { prevent: false, nav: { overlay: "none" } },
    ],
    ["Escape over an item", { key: "Escape", itemOpen: true }, { prevent: false, nav: { openItemId: null } }],
    ["Escape over nothing", { key: "Escape" }, null],
    ["F1, also while typing", { key: "F1", typing: true }, { prevent: true, nav: { overlay: "shortcuts" } }],
    ["F1 over a sheet", { key: "F1", overlayOpen: true }, { prevent: true }],
    ["Ctrl+F, also while typing", { key: "f", ctrlOrCmd: true, typing: true }, { prevent: true, focusSearch: true }],
    [
      "Ctrl+F over an item, whose page covers the search",
      { key: "f", ctrlOrCmd: true, itemOpen: true },
      { prevent: true, focusSearch: true, nav: { openItemId: null } },
    ],
    ["Ctrl+F over a sheet", { key: "f", ctrlOrCmd: true, overlayOpen: true }, null],
    ["f alone", { key: "f" }, null],
    ["Escape a sheet already took, over an item", { key: "Escape", itemOpen: true, handled: true }, null],
    ["Ctrl+, a field already took", { key: ",", ctrlOrCmd: true, handled: true }, null],
    ["a key a field took while installing", { key: "Escape", handled: true, installing: true }, { prevent: true }],
  ] as [string, Partial<ShortcutInput>, unknown][])("%s", (_, input, outcome) => {
    expect(shortcut(keys(input))).toEqual(outcome);
  });

  it("m opens Subjects in owner editing for a member", () => {
    const outcome = shortcut(keys({ key: "m" }));
    const nav = (outcome!.nav as (n: object) => Record<string, unknown>)({ searchReset: 0 });
    expect(nav).toMatchObject({ designNav: "subjects", subjectsEditing: true, overlay: "none", openItemId: null });
  });
});

describe("notification tags", () => {
  it.each([
    [`talk:${TALK}`, { talkId: TALK, call: false }],
    [`talk-task:${TALK}`, { talkId: TALK, call: false }],
    [`call:${TALK}`, { talkId: TALK, call: true }],
    [`call:tk_0123456789ABCDEFGHJKMNPQRI`, null],
    [`talk:${TALK}x`, null],
    [`item:${TALK}`, null],
    ["", null],
    [null, null],
  ])("%s", (tag, named) => {
    expect(talkOfTag(tag)).toEqual(named);
  });
});

describe("what the service says of itself", () => {
  it("keeps only plain answers; attachments default to 25 MiB", () => {
    expect(
      capabilityPatch({
        routingMode: "embedded-ai",
        aiMatchingPaused: true,
        attachments: true,
        maxAttachmentBytes: 1000,
        dictation: true,
      }),
    ).toEqual({
      routingMode: "embedded-ai",
      aiMatchingPaused: true,
      aiRoutingAvailable: false,
      attachmentCapability: { enabled: true, maxBytes: 1000 },
      dictation: true,
    });
    expect(
      capabilityPatch({ routingMode: "magic" as never, aiMatchingPaused: "yes" as never, maxAttachmentBytes: -1 }),
    ).toEqual({
      aiMatchingPaused: false,
      aiRoutingAvailable: false,
      attachmentCapability: { enabled: false, maxBytes: DEFAULT_MAX_ATTACHMENT_BYTES },
      dictation: false,
    });
    expect(knownProviders({ oauth: ["google", "../evil" as never, "microsoft", "google"] })).toEqual([
      "google",
      "microsoft",
    ]);
    expect(knownProviders(null)).toEqual([]);
  });

  it.each([
    [{ matching: { paused: true, reason: "day" } }, "day"],
    [{ matching: { paused: true, reason: "platform" } }, "platform"],
    [{ matching: { paused: true } }, "month"],
    [{ matching: { paused: true, reason: "other" } }, "month"],
    [{ matching: { paused: false, reason: "day" } }, null],
    [null, null],
  ])("an AI budget of %j pauses for %s", (answer, pause) => {
    expect(aiPauseOf(answer)).toBe(pause);
  });

  it("changes the badge signal with any counted field and only then", () => {
    const item = { id: "i1", state: "open", ownerId: null, version: 3 };
    const talk = { id: TALK, unread: 1, muted: false, asksForMe: false };
    const base = badgeSignal([item], 2, [talk]);
    expect(badgeSignal([{ ...item }], 2, [{ ...talk }])).toBe(base);
    for (const other of [
      badgeSignal([{ ...item, version: 4 }], 2, [talk]),
      badgeSignal([{ ...item, ownerId: "p" }], 2, [talk]),
      badgeSignal([item], 3, [talk]),
      badgeSignal([item], 2, [{ ...talk, muted: true }]),
      badgeSignal([item], 2, [{ ...talk, mentions: 2 }]),
    ]) {
      expect(other).not.toBe(base);
    }
  });
});

describe("links that wait for the account", () => {
  const link: ItemLink = { id: "item-1", api: API, account: "c1:p1", expires: NOW + 1000 };

  it.each([
    ["readable and fresh", link, true, ["item-1"], "open"],
    ["not yet a snapshot", link, false, [], "pending"],
    ["not readable", link, true, ["other"], "unavailable"],
    ["another account's", { ...link, account: "c1:p2" }, true, ["item-1"], "unavailable"],
    ["expired", { ...link, expires: NOW }, true, ["item-1"], "unavailable"],
  ] as const)("an item link %s is %s", (_, l, fresh, ids, outcome) => {
    expect(resolveItemLink(l, "c1:p1", fresh, ids, NOW)).toBe(outcome);
  });

  it("claims a review link of this company for the account, and resolves another company's as unavailable", () => {
    const storage = window.localStorage;
    storage.clear();
    storage.setItem(
      REVIEW_LINK_KEY,
      JSON.stringify({ company: "c_one", api: API, account: null, expires: NOW + 1000 }),
    );
    const claimed = pendingReviewLink(API, "c_one:p1", "c_one", storage, NOW)!;
    expect(claimed.account).toBe("c_one:p1");
    expect(JSON.parse(storage.getItem(REVIEW_LINK_KEY)!).account).toBe("c_one:p1");
    expect(resolveReviewLink(claimed, "c_one:p1", "c_one", true, NOW)).toBe("open");
    expect(pendingReviewLink(API, "c_one:p2", "c_one", storage, NOW)).toBeNull();

    storage.setItem(
      REVIEW_LINK_KEY,
      JSON.stringify({ company: "c_nine", api: API, account: null, expires: NOW + 1000 }),
    );
    const foreign = pendingReviewLink(API, "c_one:p1", "c_one", storage, NOW)!;
    expect(foreign.account).toBeNull();
    expect(resolveReviewLink(foreign, "c_one:p1", "c_one", true, NOW)).toBe("unavailable");
    clearReviewLink(storage, { company: "c_nine", expires: NOW + 1 });
    expect(storage.getItem(REVIEW_LINK_KEY)).not.toBeNull();
    clearReviewLink(storage, foreign);
    expect(storage.getItem(REVIEW_LINK_KEY)).toBeNull();

    storage.setItem(REVIEW_LINK_KEY, "{not json");
    expect(pendingReviewLink(API, "c_one:p1", "c_one", storage, NOW)).toBeNull();
    expect(storage.getItem(REVIEW_LINK_KEY)).toBeNull();
  });

  it("takes a hand-off link out of the address and keeps one valid id until it is consumed", () => {
    const replaced: string[] = [];
    captureTake("http://app.test/?take=item-7&keep=1", (t) => replaced.push(t));
    expect(replaced).toEqual(["/?keep=1"]);
    expect(pendingTake()).toBe("item-7");
    consumeTake();
    expect(pendingTake()).toBeNull();
    captureTake("http://app.test/?take=a&take=b", (t) => replaced.push(t));
    captureTake("http://app.test/?take=%3Cscript%3E", (t) => replaced.push(t));
    expect(pendingTake()).toBeNull();
    expect(replaced.slice(1)).toEqual(["/", "/"]);
  });

  it("starts the talk and wrap-up from the address, then this tab, then the saved place, valid ids only", () => {
    const tab = window.sessionStorage;
    tab.clear();
    expect(initialTalkLinks(`http://app.test/?talk=${TALK}&slackWrapup=${WRAPUP}`, tab, null)).toEqual({
      talkId: TALK,
      wrapupId: WRAPUP,
      fromAddress: true,
      fromStorage: false,
    });
    tab.setItem("orvanet.talkLink", TALK);
    expect(initialTalkLinks("http://app.test/?talk=bad", tab, null)).toMatchObject({
      talkId: TALK,
      fromAddress: true,
      fromStorage: true,
    });
    tab.clear();
    expect(initialTalkLinks("http://app.test/", tab, { nav: "talks", talk: TALK, item: null }).talkId).toBe(TALK);
    expect(
      initialTalkLinks("http://app.test/?slackWrapup=xw_short", tab, { nav: "talks", talk: "tk_bad", item: null }),
    ).toEqual({
      talkId: null,
      wrapupId: null,
      fromAddress: false,
      fromStorage: false,
    });
  });

  it("restores only this person's saved place in this company, and only a known place", () => {
    const tab = window.sessionStorage;
    const session = { token: "t", companyId: "c1", personId: "p1", expiresAt: "" };
    tab.setItem(
      "orvanet.place.v1",
      JSON.stringify({ person: "p1", company: "c1", nav: "people", talk: null, item: "i1" }),
    );
    expect(restoredPlace(tab, session)).toEqual({ nav: "people", talk: null, item: "i1" });
    for (const other of [{ person: "p2", company: "c1" }, { person: "p1", company: "c2" }, { person: "p1" }]) {
      tab.setItem("orvanet.place.v1", JSON.stringify({ ...other, nav: "people" }));
      expect(restoredPlace(tab, session)).toBeNull();
    }
    tab.setItem("orvanet.place.v1", JSON.stringify({ person: "p1", company: "c1", nav: "nowhere" }));
    expect(restoredPlace(tab, session)!.nav).toBe("queue");
    tab.setItem("orvanet.place.v1", "[");
    expect(restoredPlace(tab, session)).toBeNull();
    expect(restoredPlace(tab, null)).toBeNull();
  });
});
