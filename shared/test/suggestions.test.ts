import { describe, expect, it } from "vitest";
import {
  basicSuggestion,
  cleanSuggestionName,
  historyOwnersFrom,
  liveSuggestion,
  readSuggestion,
  similarSubjectNames,
  suggestionParents,
  validSuggestion,
} from "../src/suggestions";
import type { ItemEvent } from "../src/records";
import { area, event, item, person } from "./subject-fixtures";

describe("similarSubjectNames", () => {
  it.each([
    ["Invoices", "Invoice", true],
    ["Invoices", "invoices", true],
    ["Invoices", "Invoicez", true],
    ["Invoices", "Invoices and payments", true],
    ["Website", "Website and shop", true],
    ["Website", "Web shop", false],
    ["Marketing", "Marketting!", true],
    ["Recruitment", "Recrutiment", true],
    ["Sales", "Sails", false],
    ["IT", "IT support", false],
    ["Café", "Cafe", false],
    ["", "Anything", false],
    ["!!!", "???", false],
  ])("%j and %j: %s", (a, b, same) => {
    expect(similarSubjectNames(a, b)).toBe(same);
    expect(similarSubjectNames(b, a)).toBe(same);
  });
});

describe("cleanSuggestionName", () => {
  it.each([
    ["  website   redesign ", "Website redesign"],
    ["-IT-", "IT"],
    ["R&D", "R&D"],
    ["+ Billing & ", "Billing"],
    ["Q3: launch/plan", "Q3 launch plan"],
    ["a\u200Bb\u0007c", "A b c"],
    ["éclairs", "Éclairs"],
    ["भुगतान", "भुगतान"],
    ["การเงิน", "การเงิน"],
    ["x".repeat(32), "X" + "x".repeat(31)],
    ["x".repeat(33), null],
    ["ß" + "x".repeat(31), null],
    ["one two three four", null],
    ["2026 - 42", null],
    ["&&& --- +++", null],
    [42, null],
    [null, null],
  ])("%j gives %j", (raw, cleaned) => {
    expect(cleanSuggestionName(raw)).toBe(cleaned);
  });
});

describe("validSuggestion", () => {
  const areas = [
    area("ops", "Operations"),
    area("it", "IT", { parentId: "ops" }),
    area("inv", "Invoices"),
    area("site", "Website"),
    area("home", "Everything else", { catchAll: true }),
    area("sorted", "Sorted", { parentId: "home" }),
    area("gone", "Payroll", { archivedAt: "2026-01-01T00:00:00.000Z" }),
  ];

  it.each([
    "Everything else",
    "Misc stuff",
    "New tasks",
    "Övrigt",
    "N/A",
    "Support item",
    "Sonstiges",
    "General questions",
  ])("refuses the vague name %j", (name) => {
    expect(validSuggestion(name, null, areas, "ai")).toBeNull();
  });

  it.each(["Website stuff", "Invoice", "invoices", "Invoicez", "Invoices and payments"])(
    "refuses %j as an existing subject",
    (name) => {
      expect(validSuggestion(name, null, areas, "ai")).toBeNull();
    },
  );

  it("accepts a new name at the top level or inside a container", () => {
    expect(validSuggestion("payroll", null, areas, "basic")).toEqual({
      name: "Payroll",
      parentId: null,
      source: "basic",
    });
    expect(validSuggestion("Leasing", "", areas, "ai")).toEqual({ name: "Leasing", parentId: null, source: "ai" });
    expect(validSuggestion("Leasing", "ops", areas, "ai")).toEqual({ name: "Leasing", parentId: "ops", source: "ai" });
  });

  it.each([
    ["a leaf", "it"],
    ["the catch-all, even with subjects inside", "home"],
    ["an unknown subject", "nope"],
    ["a non-text id", 7],
  ])("refuses %s as parent", (_, parentId) => {
    expect(validSuggestion("Leasing", parentId, areas, "ai")).toBeNull();
  });
});

describe("suggestionParents", () => {
  it("offers containers that are not the catch-all", () => {
    const areas = [
      area("ops", "Operations"),
      area("it", "IT", { parentId: "ops" }),
      area("home", "Everything else", { catchAll: true }),
      area("sorted", "Sorted", { parentId: "home" }),
      area("old", "Old", { archivedAt: "2026-01-01T00:00:00.000Z" }),
      area("kid", "Kid", { parentId: "old" }),
    ];
    expect(suggestionParents(areas).map((a) => a.id)).toEqual(["ops"]);
  });

  it("never offers a parent whose child would be deeper than 8 levels", () => {
    const chain = Array.from({ length: 9 }, (_, i) =>
      area(`s${i + 1}`, `S${i + 1}`, { parentId: i === 0 ? null : `s${i}` }),
    );
    // s8 sits at depth 8 and has a child at depth 9 already; s7 is the deepest allowed parent.
    expect(suggestionParents(chain).map((a) => a.id)).toEqual(["s1", "s2", "s3", "s4", "s5", "s6", "s7"]);
    expect(validSuggestion("Leasing", "s8", chain, "ai")).toBeNull();
  });
});

describe("readSuggestion", () => {
  it("reads a stored suggestion defensively", () => {
    expect(
      readSuggestion({
        name: " -website- ",
        parentId: 4,
        source: "model",
        owners: [
          { personId: "p1", count: 3, basis: "finished", extra: true },
          { personId: "p2", count: 1, basis: "claimed" },
          { personId: "p3", count: 2.5, basis: "claimed" },
          { personId: "p4", count: 2, basis: "reviewed" },
          "p5",
          { personId: "p6", count: 2, basis: "answered" },
          { personId: "p7", count: 4, basis: "claimed" },
          { personId: "p8", count: 9, basis: "claimed" },
        ],
      }),
    ).toEqual({
      name: "Website",
      parentId: null,
      source: "basic",
      owners: [
        { personId: "p1", count: 3, basis: "finished" },
        { personId: "p6", count: 2, basis: "answered" },
        { personId: "p7", count: 4, basis: "claimed" },
      ],
    });
  });

  it("keeps an ai source and a text parent, and drops owners that yield nothing", () => {
    expect(readSuggestion({ name: "Leasing", parentId: "ops", source: "ai", owners: [{ personId: 1 }] })).toEqual({
      name: "Leasing",
      parentId: "ops",
      source: "ai",
    });
  });

  it.each([null, "Leasing", ["Leasing"], {}, { name: "!!!" }, { name: 5 }])("gives null for %j", (raw) => {
    expect(readSuggestion(raw)).toBeNull();
  });
});

describe("liveSuggestion", () => {
  const areas = [
    area("ops", "Operations"),
    area("it", "IT", { parentId: "ops" }),
    area("home", "Everything else", { catchAll: true }),
    area("site", "Website"),
  ];
  const owners = [{ personId: "p1", count: 2, basis: "claimed" as const }];
  const suggestedSubject = { name: "Leasing", parentId: "ops", source: "ai" as const, owners };

  it.each([
    ["held work", { state: "needs_routing" as const, areaId: null }, true],
    ["work being clarified", { state: "clarifying" as const, areaId: null }, true],
    ["open work in the catch-all", { state: "open" as const, areaId: "home" }, true],
    ["closed work in the catch-all", { state: "done" as const, areaId: "home" }, false],
    ["open work elsewhere", { state: "open" as const, areaId: "site" }, false],
  ])("for %s: shown %s", (_, over, shown) => {
    const result = liveSuggestion(item("i1", "x", { ...over, suggestedSubject }), areas);
    expect(result).toEqual(shown ? suggestedSubject : null);
  });

  it("drops a suggestion overtaken by a new subject or a removed parent", () => {
    const held = item("i1", "x", { state: "needs_routing", areaId: null, suggestedSubject });
    expect(liveSuggestion(held, [...areas, area("lease", "Leasing")])).toBeNull();
    expect(
      liveSuggestion(
        held,
        areas.filter((a) => a.id !== "it"),
      ),
    ).toBeNull();
    expect(liveSuggestion(item("i2", "x", { state: "needs_routing", areaId: null }), areas)).toBeNull();
  });
});

describe("basicSuggestion", () => {
  const body = "There is an unpaid invoice and also a bug on the website checkout";

  it("follows table order, not text order", () => {
    expect(basicSuggestion(body, "en", [])).toEqual({ name: "Website", parentId: null, source: "basic" });
  });

  it("names the entry in the language, English for an unknown one", () => {
    expect(basicSuggestion(body, "de", [])!.name).toBe("Website");
    expect(basicSuggestion(body, "sv", [])!.name).toBe("Webbplats");
    expect(basicSuggestion(body, "pt", [])!.name).toBe("Website");
    expect(basicSuggestion(body, "__proto__", [])!.name).toBe("Website");
  });

  it("gives null when the first matching entry is already a subject, trying no later entry", () => {
    expect(basicSuggestion(body, "sv", [area("w", "Webbplats")])).toBeNull();
  });

  it.each([
    ["a non-ASCII keyword", "Kiedy będzie płatność?", "pl", "Faktury"],
    ["a keyword in capitals", "LÖNEN kom inte", "sv", "Löner"],
    ["a keyword with a line break for its space", "we need more office\n  space", "en", "Premises"],
    ["a hyphenated keyword", "the Wi-Fi is down", "en", "IT"],
    ["a keyword with an accent", "problème de mot de passe", "fr", "Informatique"],
  ])("matches %s", (_, text, language, name) => {
    expect(basicSuggestion(text, language, [])?.name).toBe(name);
  });

  it.each([
    ["a keyword inside a longer word", "the websites are fine and the webinar too"],
    ["a keyword inside a non-ASCII word", "płatnościowy"],
    ["no keyword", "please water the plants"],
  ])("matches nothing for %s", (_, text) => {
    expect(basicSuggestion(text, "en", [])).toBeNull();
  });
});

describe("historyOwnersFrom", () => {
  const NOW = "2026-06-01T12:00:00.000Z";
  const text = "The espresso machine grinder is jammed";
  const body = "espresso machine grinder jammed again";
  const work = [
    item("i1", body, { state: "done" }),
    item("i2", body, { state: "done" }),
    item("i3", body),
    item("priv", body, { visibility: "private" }),
    item("fyi", body, { type: "fyi" }),
    item("old", body, { createdAt: "2026-02-01T09:00:00.000Z" }),
    item("other", "new chairs for the office"),
  ];
  const people = [
    person("ana"),
    person("ben"),
    person("cy"),
    person("sender"),
    person("gone", { deactivatedAt: "2026-05-01T00:00:00.000Z" }),
    person("col", { membershipKind: "collaborator" }),
  ];

  const owners = (events: ItemEvent[], exclude: string | null = null) =>
    historyOwnersFrom(text, work, events, people, NOW, exclude);

  it("ranks people by items handled and names what they did most", () => {
    const events = [
      event("i1", "closed", "ana"),
      event("i2", "closed", "ana"),
      event("i3", "reply", "ana"),
      event("i1", "claimed", "ben"),
      event("i2", "claimed", "ben"),
      event("i1", "reply", "cy"),
      event("i3", "reply", "cy"),
      event("i3", "reply", "cy"),
    ];
    expect(owners(events)).toEqual([
      { personId: "ana", count: 2, basis: "finished" },
      { personId: "ben", count: 2, basis: "claimed" },
      { personId: "cy", count: 2, basis: "answered" },
    ]);
  });

  it("breaks ties of basis as finished, claimed, answered", () => {
    const events = [
      event("i1", "closed", "ana"),
      event("i2", "claimed", "ana"),
      event("i1", "reply", "ben"),
      event("i3", "claimed", "ben"),
    ];
    expect(owners(events)).toEqual([
      { personId: "ana", count: 1, basis: "finished" },
      { personId: "ben", count: 1, basis: "claimed" },
    ]);
  });

  it("ignores private work, FYIs, old work, the sender's own replies and closes, and the system", () => {
    const events = [
      event("priv", "closed", "ana"),
      event("fyi", "closed", "ana"),
      event("old", "closed", "ana"),
      event("i1", "closed", "ana", "2026-02-01T09:00:00.000Z"),
      event("i1", "reply", "sender"),
      event("i2", "closed", "sender"),
      event("i1", "claimed", null),
      event("i2", "claimed", null),
      event("i3", "closed", "ben"),
      event("i1", "claimed", "gone"),
      event("i2", "claimed", "gone"),
      event("i1", "claimed", "col"),
      event("i2", "claimed", "col"),
      event("other", "claimed", "cy"),
      event("i1", "claimed", "cy"),
    ];
    expect(owners(events)).toEqual([]);
  });

  it("needs two similar items besides the excluded one", () => {
    const events = [event("i1", "claimed", "ana"), event("i2", "claimed", "ana")];
    expect(owners(events)).toHaveLength(1);
    expect(
      historyOwnersFrom(
        text,
        work.filter((w) => w.id !== "i3"),
        events,
        people,
        NOW,
        "i2",
      ),
    ).toEqual([]);
  });
});
