import { describe, expect, it } from "vitest";
import { isProfilePhoto, photoBytes } from "../../../src/core/records/accounts";
import { dueDay, intactMentions, reconcileMentions, validReplyQuote } from "../../../src/core/records/items";
import {
  DELIVER_THRESHOLD,
  leafSubjects,
  pathOf,
  placementsFor,
  route,
  splitsFor,
} from "../../../src/core/records/subjects";
import { area } from "../../support/fixtures";

describe("validReplyQuote", () => {
  it.each<[unknown, boolean]>([
    [{ eventId: "e1", authorName: "Sam", text: "Hi", extra: 1 }, true],
    [{ eventId: "e1", authorName: "Sam" }, false],
    [{ eventId: 1, authorName: "Sam", text: "Hi" }, false],
    [null, false],
    ["e1", false],
  ])("%o", (value, valid) => {
    expect(validReplyQuote(value)).toEqual(valid ? { eventId: "e1", authorName: "Sam", text: "Hi" } : null);
  });
});

describe("intactMentions", () => {
  const body = "Hi @Sam and @Ada";
  it.each<[string, unknown, number]>([
    ["an exact mention", [{ personId: "s", start: 3, end: 7, text: "@Sam" }], 1],
    ["a text that no longer matches", [{ personId: "s", start: 3, end: 7, text: "@Sal" }], 0],
    ["a text without the at sign", [{ personId: "s", start: 4, end: 7, text: "Sam" }], 0],
    ["a fractional end", [{ personId: "s", start: 3, end: 7.5, text: "@Sam" }], 0],
    ["a negative start", [{ personId: "s", start: -1, end: 3, text: "Hi " }], 0],
    ["an empty span", [{ personId: "s", start: 3, end: 3, text: "" }], 0],
    ["a missing person", [{ start: 3, end: 7, text: "@Sam" }], 0],
    ["something that is not a list", { personId: "s" }, 0],
  ])("%s", (_name, mentions, kept) => {
    expect(intactMentions(body, mentions)).toHaveLength(kept);
  });
});

describe("reconcileMentions", () => {
  const sam = { personId: "s", start: 0, end: 4, text: "@Sam" };
  const ada = { personId: "a", start: 9, end: 13, text: "@Ada" };
  it.each<[string, string, string[]]>([
    ["typing between the two mentions", "@Sam and also @Ada", ["@Sam@0", "@Ada@14"]],
    ["typing at the end", "@Sam and @Ada, thanks", ["@Sam@0", "@Ada@9"]],
    ["editing inside the first mention", "@Sue and @Ada", ["@Ada@9"]],
    ["deleting everything", "", []],
  ])("%s", (_name, next, expected) => {
    expect(reconcileMentions("@Sam and @Ada", next, [sam, ada]).map((m) => `${m.text}@${m.start}`)).toEqual(expected);
  });
});

describe("dueDay", () => {
  // 2026-03-06 is a Friday; 23:30 UTC on Friday is already Saturday in Stockholm.
  const at = (isoText: string) => Date.parse(isoText);
  it.each<[string, string, string | null]>([
    ["today", "2026-03-04T10:00:00Z", "2026-03-04"],
    ["tomorrow", "2026-03-04T10:00:00Z", "2026-03-05"],
    ["week", "2026-03-04T10:00:00Z", "2026-03-06"],
    ["week", "2026-03-06T10:00:00Z", "2026-03-06"],
    ["week", "2026-03-06T23:30:00Z", "2026-03-13"],
    ["week", "2026-03-08T10:00:00Z", "2026-03-13"],
    ["nextweek", "2026-03-04T10:00:00Z", "2026-03-13"],
    ["on:2026-04-01", "2026-03-04T10:00:00Z", "2026-04-01"],
    ["on:2026-02-30", "2026-03-04T10:00:00Z", null],
    ["on:tomorrow", "2026-03-04T10:00:00Z", null],
    ["auto", "2026-03-04T10:00:00Z", null],
    ["someday", "2026-03-04T10:00:00Z", null],
  ])("%s at %s", (choice, now, expected) => {
    expect(dueDay(choice, at(now), "Europe/Stockholm")).toBe(expected);
  });
});

describe("subjects", () => {
  const areas = [
    area("ops", { name: "Operations" }),
    area("ship", { name: "Shipping", parentId: "ops", ownerIds: ["sam", "ada"], fallbackId: "bob" }),
    area("inv", { name: "Invoices", ownerId: "ada" }),
    area("old", { name: "Old stuff", archivedAt: "2026-01-01T00:00:00.000Z" }),
    area("hidden", { name: "Hidden", hasHiddenChildren: true }),
  ];

  it("lists live leaves without hidden children by path and writes paths", () => {
    expect(leafSubjects(areas).map((a) => a.id)).toEqual(["inv", "ship"]);
    expect(pathOf(areas, "ship")).toBe("Operations › Shipping");
  });

  it("routes to the best leaf with its primary owner and fallback", () => {
    const result = route("Where is the shipping for order 12?", areas, (id) => ({ sam: "Sam" })[id]);
    expect(result).toMatchObject({
      type: "question",
      areaId: "ship",
      ownerId: "sam",
      fallbackId: "bob",
      dueAt: null,
      explanation: "Sam owns Shipping.",
    });
    expect(result.confidence).toBeGreaterThanOrEqual(DELIVER_THRESHOLD);
    expect(result.confidence).toBeLessThanOrEqual(0.98);
  });

  it("answers nothing matched with confidence 0 and no explanation", () => {
    expect(route("zzz qqq", areas, () => null)).toMatchObject({
      areaId: null,
      ownerId: null,
      confidence: 0,
      explanation: "",
    });
  });

  it("uses the learning scope's examples", () => {
    const learning = {
      companyId: "local:c1",
      now: "2026-03-02T09:00:00.000Z",
      examples: [
        {
          sourceId: "i1",
          companyId: "local:c1",
          body: "Order more mailers from the print shop",
          areaId: "inv",
          updatedAt: "2026-03-01T09:00:00.000Z",
        },
      ],
    };
    expect(route("We need more mailers from the print shop", areas, () => "Ada", learning).areaId).toBe("inv");
  });

  it("gives per-account lists only to their account", () => {
    const state = {
      placements: { account: "c1:me", list: [{ id: "pl1" }] },
      subjectSplits: { account: "c1:sam", list: [] },
    };
    expect(placementsFor(state, "c1:me")).toEqual([{ id: "pl1" }]);
    expect(placementsFor(state, "c1:sam")).toEqual([]);
    expect(splitsFor({}, "c1:me")).toEqual([]);
  });
});

describe("profile photos", () => {
  it("decodes the bytes and checks the kind", () => {
    expect([...photoBytes({ contentType: "image/png", base64: "AAEC/w==" })]).toEqual([0, 1, 2, 255]);
    expect(() => photoBytes({ contentType: "image/png", base64: "***" })).toThrow();
    expect(isProfilePhoto({ contentType: "image/gif", base64: "" })).toBe(false);
    expect(isProfilePhoto({ contentType: "image/webp", base64: "" })).toBe(true);
  });
});
