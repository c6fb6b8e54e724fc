import { describe, expect, it } from "vitest";
import {
  areaOwners,
  canReadArea,
  canReadItem,
  cutToUnits,
  formatInstant,
  isFullDateTime,
  parseInstant,
  trimText,
  utf8Length,
} from "../src/index";
import { area, item, person } from "./fixtures";

describe("parseInstant", () => {
  it.each([
    ["2026-10-21T15:00:00.000Z", Date.UTC(2026, 9, 21, 15)],
    ["2026-10-21T17:00:00+02:00", Date.UTC(2026, 9, 21, 15)],
    ["2026-10-21T10:30-04:30", Date.UTC(2026, 9, 21, 15)],
    ["2026-10-21T15:00:00.1234567Z", Date.UTC(2026, 9, 21, 15, 0, 0, 123)],
    ["2024-02-29T00:00:00Z", Date.UTC(2024, 1, 29)],
    ["0050-01-01T00:00:00Z", Date.parse("0050-01-01T00:00:00Z")],
  ])("reads %s", (text, ms) => {
    expect(parseInstant(text)).toBe(ms);
  });

  it.each([
    "2026-02-30T10:00:00Z", // not a calendar day
    "2026-02-30T10:00:00.000Z",
    "2026-10-21T24:00:00.000Z",
    "2026-10-21T12:00:00.00aZ",
    "2026-10-21T12:00:00.000z",
    "2025-02-29T10:00:00Z",
    "2026-13-01T10:00:00Z",
    "2026-10-21T24:00:00Z",
    "2026-10-21T12:60:00Z",
    "2026-10-21T12:00:60Z",
    "2026-10-21T12:00:00", // no zone: engines read it differently
    "2026-10-21",
    "2026-10-21 12:00:00Z",
    " 2026-10-21T12:00:00Z",
    "2026-10-21T12:00:00+0200",
    "2026-10-21T12:00:00+24:00",
    "Tue, 20 Oct 2026 08:00:00 GMT",
    "",
  ])("refuses %j", (text) => {
    expect(parseInstant(text)).toBeNull();
  });

  it("refuses values that are not text", () => {
    for (const v of [null, undefined, 0, {}, Date.now()]) expect(parseInstant(v)).toBeNull();
  });

  it("round-trips the instant formatter", () => {
    for (const t of [0, Date.UTC(2026, 2, 29, 1, 30, 0, 7), -1]) expect(parseInstant(formatInstant(t))).toBe(t);
  });

  it("accepts only the strict due-date form as a full date-time", () => {
    expect(isFullDateTime("2026-10-21T17:00:00+02:00")).toBe(true);
    expect(isFullDateTime("2026-10-21T17:00:00.5Z")).toBe(true);
    expect(isFullDateTime("2026-10-21T17:00Z")).toBe(false);
    expect(isFullDateTime("2026-10-21T17:00:00.1234Z")).toBe(false);
    expect(isFullDateTime("2026-02-30T17:00:00Z")).toBe(false);
  });
});

describe("text helpers", () => {
  it.each([
    [" \t\n a b \r\n", "a b"],
    ["\u00a0\u2003\u3000x\u2028\u2029\u0085", "x"],
    ["\ufeffx", "\ufeffx"], // not White_Space
    ["   ", ""],
    ["a", "a"],
  ])("trimText(%j) is %j", (text, out) => {
    expect(trimText(text)).toBe(out);
  });

  it.each([
    ["ab😀c", 3, "ab"],
    ["ab😀c", 4, "ab😀"],
    ["ab😀c", 10, "ab😀c"],
    ["😀", 1, ""],
    ["abc", 0, ""],
  ])("cutToUnits(%j, %d) is %j", (text, max, out) => {
    expect(cutToUnits(text, max)).toBe(out);
  });
});

describe("areaOwners", () => {
  it.each([
    [{ ownerIds: ["x", "y"], ownerId: "x" }, ["x", "y"]],
    [{ ownerIds: [], ownerId: "x" }, ["x"]],
    [{ ownerId: "x" }, ["x"]],
    [{ ownerId: null }, []],
  ])("%j owners are %j", (over, owners) => {
    expect(areaOwners(area(over))).toEqual(owners);
  });
});

describe("reading rules", () => {
  const collaborator = person({ id: "col", membershipKind: "collaborator", subjectAccessIds: ["a1", "a2"] });
  const people = [
    person({ id: "sender" }),
    person({ id: "owner" }),
    person({ id: "admin", isAdmin: true }),
    person({ id: "gone", deactivatedAt: "2026-01-01T00:00:00.000Z" }),
    collaborator,
  ];
  const areas = [
    area({ id: "a1", ownerIds: ["owner", "other"] }),
    area({ id: "a2", archivedAt: "2026-01-01T00:00:00.000Z" }),
    area({ id: "home", catchAll: true, ownerId: "admin" }),
    area({ id: "a3" }),
  ];

  it("lets a collaborator read only live, granted subjects of their company", () => {
    expect(canReadArea(areas[0]!, collaborator)).toBe(true);
    expect(canReadArea(areas[1]!, collaborator)).toBe(false);
    expect(canReadArea(areas[3]!, collaborator)).toBe(false);
    expect(canReadArea(area({ companyId: "c2" }), person())).toBe(false);
    expect(canReadArea(areas[1]!, person())).toBe(true);
  });

  it.each([
    // reader, item fields, readable
    ["sender", {}, true],
    ["owner", {}, true],
    ["admin", {}, true],
    ["stranger", {}, false],
    ["gone", { senderId: "gone" }, false], // deactivated sender: step 1 before step 2
    ["col", { senderId: "col", areaId: "a3" }, true],
    ["col", { areaId: "a3" }, false],
    ["col", { areaId: "a2" }, false], // granted but archived
    ["col", { areaId: "a1" }, true],
    ["other", { visibility: "private" }, false], // "other" owns a1 but is not a known person
    ["owner", { visibility: "private" }, true],
    ["admin", { visibility: "private" }, false],
    ["owner", { visibility: "private", ownerId: "admin" }, true],
    ["admin", { visibility: "private", ownerId: "admin" }, false], // own ownerId is not enough
    ["admin", { visibility: "private", areaId: "home" }, true], // moved to the catch-all
    ["owner", { visibility: "private", areaId: "home" }, false],
    ["sender", { visibility: "private", areaId: "a2" }, true],
    ["owner", { visibility: "private", areaId: "a2", ownerId: "owner" }, false],
    ["owner", { visibility: "private", state: "needs_routing" }, false],
    ["owner", { visibility: "private", state: "clarifying" }, false],
    ["owner", { visibility: "private", areaId: null }, false],
    ["owner", { visibility: "public" }, true],
  ] as const)("%s reading %j: %s", (reader, over, readable) => {
    expect(canReadItem(item(over as object), reader, people, areas)).toBe(readable);
  });

  it("applies the membership in the item's company, not another company's", () => {
    const twoCompanies = [
      person({ id: "x", companyId: "c2" }), // full member elsewhere
      person({ id: "x", membershipKind: "collaborator", subjectAccessIds: [] }),
    ];
    expect(canReadItem(item(), "x", twoCompanies, areas)).toBe(false);
    expect(canReadItem(item({ companyId: "c2", areaId: "z" }), "x", twoCompanies, areas)).toBe(true);
  });

  it("ignores a subject of the same id in another company for private work", () => {
    const foreign = [area({ id: "a9", companyId: "c2", ownerId: "owner" })];
    expect(canReadItem(item({ visibility: "private", areaId: "a9" }), "owner", people, foreign)).toBe(false);
  });
});

describe("utf8Length", () => {
  it.each([
    ["", 0],
    ["abc", 3],
    ["å", 2],
    ["€", 3],
    ["😀", 4],
    ["a\ud800b", 5],
    ["\udc00", 3],
    ["\ud800", 3],
  ])("%j is %i bytes (a lone surrogate as the three of U+FFFD)", (text, bytes) => {
    expect(utf8Length(text)).toBe(bytes);
  });
});
