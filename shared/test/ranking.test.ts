import { describe, expect, it } from "vitest";
import {
  completedRoutingExamples,
  recordRoutingExample,
  routingEvidenceContext,
  routingSimilarity,
  scopedRoutingExamples,
  selectRoutingExamples,
  semanticRank,
  similarWork,
  type RankExample,
  type RankSubject,
} from "../src/ranking";
import type { RoutingExample } from "../src/records";

const subject = (id: string, name: string, aliases: string[] = [], brand?: string): RankSubject => ({
  id,
  name,
  aliases,
  ...(brand === undefined ? {} : { brand }),
});

const top = (body: string, subjects: RankSubject[], examples: RankExample[] = []) =>
  semanticRank(body, subjects, examples)[0]!;
const byId = (body: string, subjects: RankSubject[], examples: RankExample[] = []) =>
  Object.fromEntries(semanticRank(body, subjects, examples).map((r) => [r.areaId, r]));

describe("semanticRank by words and meaning", () => {
  it.each([
    ["a one-word name", "need help with marketing", subject("m", "Marketing"), 0.85, "words"],
    ["a one-word name one edit away", "need help with markting", subject("m", "Marketing"), 0.85, "words"],
    [
      "a shared concept",
      "A customer wants a refund for a broken lamp",
      subject("r", "returns and refunds"),
      0.92,
      "meaning",
    ],
    [
      "an exact alias with a shared concept",
      "How much inventory do we have left?",
      subject("o", "Operations", ["inventory"]),
      0.92,
      "words",
    ],
    ["an exact multi-word name", "Order mailers from the print shop", subject("p", "Print shop"), 1, "words"],
    ["all words of a name, in another order", "the shop for print is closed", subject("p", "Print shop"), 1, "words"],
    ["a long leading word", "the kalender is wrong", subject("k", "Kalender planering"), 0.7, "words"],
    ["a brand followed by the name", "an acme lamp broke", subject("l", "Lamps", [], "Acme"), 1, "words"],
    [
      "a Swedish concept without diacritics",
      "Återbetalning för en trasig lampa",
      subject("r", "Refunds"),
      0.92,
      "meaning",
    ],
    [
      "text in braces and brackets only",
      "please see {marketing} and [marketing]",
      subject("m", "Marketing"),
      0,
      "words",
    ],
  ])("scores %s", (_, body, s, score, reason) => {
    const r = top(body, [s]);
    expect(r.score).toBeCloseTo(score, 10);
    expect(r.reason).toBe(reason);
    expect(r.conflicting).toBe(false);
  });

  it("holds a negated text at 0.60 and marks it conflicting", () => {
    expect(top("We should not hire anyone now", [subject("h", "hiring")])).toMatchObject({
      score: 0.6,
      conflicting: true,
      evidenceConflict: false,
    });
  });

  it("reads negation as whole words of the normalised text, also next to non-ASCII letters", () => {
    // "pełno" holds "no" after "ł"; it is no negation.
    expect(top("Mamy pełno faktur", [subject("f", "Faktur")])).toMatchObject({ score: 0.85, conflicting: false });
    expect(top("nunca hubo factura", [subject("f", "Facturas")]).conflicting).toBe(true);
  });

  it("counts several misspellings of one word once", () => {
    // Two variants of "reminders" must not stand in for the missing "calendar".
    expect(top("reminder remindr", [subject("c", "Calendar reminders")]).score).toBeCloseTo(0.5, 10);
    expect(top("refund remindr reminder reminders", [subject("r", "Refund reminders")]).score).toBe(1);
  });

  it("orders by score, equal scores by subject id", () => {
    const ranked = semanticRank("print shop", [
      subject("b", "Print"),
      subject("c", "Print shop"),
      subject("a", "Print"),
    ]);
    expect(ranked.map((r) => [r.areaId, r.score])).toEqual([
      ["c", 1],
      ["a", 0.85],
      ["b", 0.85],
    ]);
  });

  it.each(["__proto__", "toString", "constructor"])("ranks a subject named %s like any other", (name) => {
    expect(top(`about ${name} again`, [subject("x", name)]).score).toBeGreaterThan(0);
  });
});

describe("semanticRank with learned examples", () => {
  const mailers = "Order more mailers from the print shop";

  it("lets a correction outrank a word match and holds the other subject at 0.35", () => {
    const ranked = byId(
      "We need more mailers from the print shop",
      [subject("A", "Packaging"), subject("B", "print shop")],
      [{ body: mailers, areaId: "A" }],
    );
    expect(ranked.A!.score).toBeCloseTo(0.76 + 0.22 * 0.8, 10);
    expect(ranked.A!.reason).toBe("learned");
    expect(ranked.B).toMatchObject({ score: 0.35, conflicting: false });
  });

  it("holds two learned subjects within 0.15 of each other at 0.60", () => {
    // similarities 1 and 4/6 give 0.98 and 0.9067
    const ranked = semanticRank(
      "Reorder the blue mailers from the print shop",
      [subject("p", "Packaging"), subject("s", "Stationery")],
      [
        { body: "Reorder the blue mailers from the print shop", areaId: "p" },
        { body: "blue mailers print shop invoice", areaId: "s" },
      ],
    );
    expect(ranked).toEqual([
      { areaId: "p", score: 0.6, reason: "learned", conflicting: true, evidenceConflict: true },
      { areaId: "s", score: 0.6, reason: "learned", conflicting: true, evidenceConflict: true },
    ]);
  });

  it("treats any two learned subjects as disagreeing", () => {
    // The widest reachable gap: similarities 1 and 0.5 give 0.98 and 0.87.
    const ranked = byId(
      "blue mailers print shop",
      [subject("p", "Packaging"), subject("s", "Stationery")],
      [
        { body: "blue mailers print shop", areaId: "p" },
        { body: "blue mailers print shop invoice paper tape tins", areaId: "s" },
      ],
    );
    expect(ranked.p).toMatchObject({ score: 0.6, conflicting: true, evidenceConflict: true });
    expect(ranked.s).toMatchObject({ score: 0.6, conflicting: true, evidenceConflict: true });
  });

  it("does not trust a concept-only correction against another strong subject", () => {
    const ranked = byId(
      "refund",
      [subject("ret", "Returns"), subject("desk", "Front desk")],
      [{ body: "refunds please", areaId: "desk" }],
    );
    expect(ranked.desk).toMatchObject({ score: 0.6, reason: "learned", conflicting: true, evidenceConflict: true });
    expect(ranked.ret).toMatchObject({ score: 0.6, conflicting: true, evidenceConflict: true });
  });

  it.each([
    ["one common word", "Order new chairs", [{ body: "Order paper", areaId: "A" }]],
    ["a negated example", "Order more mailers", [{ body: "Do not order more mailers", areaId: "A" }]],
    ["an example of a subject not ranked", mailers, [{ body: mailers, areaId: "gone" }]],
    ["outcome evidence only", mailers, [{ body: mailers, areaId: "A", source: "completion" }]],
  ])("learns nothing from %s", (_, body, examples) => {
    expect(top(body, [subject("A", "Packaging")], examples)).toMatchObject({ score: 0, reason: "words" });
  });

  it("learns nothing for a negated text", () => {
    expect(
      top(
        "Do not order more mailers from the print shop",
        [subject("A", "Packaging")],
        [{ body: mailers, areaId: "A" }],
      ),
    ).toMatchObject({
      score: 0,
      conflicting: true,
    });
  });
});

describe("semanticRank with outcome evidence", () => {
  const body = "The espresso machine grinder jammed again";
  const done = (areaId: string, bodies: string[]): RankExample[] =>
    bodies.map((b) => ({ body: b, areaId, source: "completion" }));
  const kitchen = done("kit", [
    "espresso machine grinder jammed",
    "the espresso machine grinder jammed again today",
    "espresso grinder jammed again",
  ]);

  it("routes by three similar completed items", () => {
    // the best similarity is 1 (the second text has the same tokens)
    expect(top(body, [subject("kit", "Kitchen"), subject("fac", "Facilities")], kitchen)).toMatchObject({
      areaId: "kit",
      score: expect.closeTo(0.82, 10),
      reason: "completed",
    });
  });

  it("needs three values of at least 0.60", () => {
    expect(top(body, [subject("kit", "Kitchen")], kitchen.slice(0, 2)).score).toBe(0);
  });

  it("withholds competing outcomes", () => {
    const ranked = semanticRank(
      body,
      [subject("kit", "Kitchen"), subject("fac", "Facilities")],
      [
        ...kitchen,
        ...done(
          "fac",
          kitchen.map((e) => e.body),
        ),
      ],
    );
    expect(ranked.every((r) => r.score === 0.6 && r.conflicting && r.evidenceConflict)).toBe(true);
  });

  it("never overrides a word match or a correction", () => {
    expect(top(body, [subject("kit", "Kitchen"), subject("esp", "Espresso machine")], kitchen)).toMatchObject({
      areaId: "esp",
      reason: "words",
    });
    const ranked = byId(
      body,
      [subject("kit", "Kitchen"), subject("fac", "Facilities")],
      [...kitchen, { body, areaId: "fac" }],
    );
    expect(ranked.fac!.reason).toBe("learned");
    expect(ranked.kit!.reason).toBe("words");
  });
});

describe("similarWork", () => {
  it.each([
    ["a shared concept", "Send the invoice to Acme", "invoicing question", true],
    ["two shared words", "The espresso machine leaks", "espresso machine broken again", true],
    ["one shared word of a short text", "espresso machine", "the espresso grinder leaks water", true],
    [
      "one shared word of two long texts",
      "espresso grinder leaks water badly",
      "espresso beans arrived late today",
      false,
    ],
    ["two misspellings of one word", "mailers mailerz arrived broken", "order the mailers quickly today please", false],
    ["nothing shared", "new chairs", "the printer is out of toner", false],
  ])("%s: %s", (_, a, b, expected) => {
    expect(similarWork(a, b)).toBe(expected);
  });
});

describe("routingSimilarity", () => {
  it.each([
    ["identical texts", "blue mailers print shop", "blue mailers print shop", 1],
    ["two of four words", "blue mailers print shop", "blue mailers", 0.5],
    ["a single shared word", "blue mailers", "blue chairs", 0],
    ["a shared concept alone", "invoice", "invoices", 0],
    ["a negated text", "blue mailers print shop", "never blue mailers print shop", 0],
  ])("%s gives %s", (_, a, b, expected) => {
    expect(routingSimilarity(a, b)).toBeCloseTo(expected, 10);
  });
});

describe("selectRoutingExamples", () => {
  it("takes the best example of each subject first, then fills by score", () => {
    const examples = [
      { body: "blue mailers", areaId: "A" },
      { body: "blue mailers print shop", areaId: "A" },
      { body: "print shop", areaId: "B" },
      { body: "chairs", areaId: "C" },
    ];
    expect(selectRoutingExamples("blue mailers print shop", examples).map((e) => e.body)).toEqual([
      "blue mailers print shop",
      "print shop",
      "blue mailers",
    ]);
  });

  it("gives at most 20, preferring variety of subjects", () => {
    const examples = Array.from({ length: 30 }, (_, i) => ({
      body: i < 25 ? "blue mailers print shop" : "blue mailers",
      areaId: i < 25 ? "A" : `S${i}`,
    }));
    const chosen = selectRoutingExamples("blue mailers print shop", examples);
    expect(chosen).toHaveLength(20);
    expect(chosen.slice(0, 6).map((e) => e.areaId)).toEqual(["A", "S25", "S26", "S27", "S28", "S29"]);
  });
});

const NOW = "2026-06-01T12:00:00.000Z";
const at = (daysBefore: number, ms = 0) => new Date(Date.parse(NOW) - daysBefore * 86_400_000 + ms).toISOString();
const example = (sourceId: string, updatedAt: string, over: Partial<RoutingExample> = {}): RoutingExample => ({
  sourceId,
  companyId: "co",
  body: "blue mailers print shop",
  areaId: "A",
  updatedAt,
  ...over,
});

describe("scopedRoutingExamples", () => {
  it("keeps this scope's examples of live subjects from the last 90 days, newest first", () => {
    const examples = [
      example("old", at(90, -1)),
      example("edge", at(90)),
      example("future", at(0, 1)),
      example("other", at(1), { companyId: "co2" }),
      example("bad", "yesterday"),
      example("archived", at(1), { areaId: "Z" }),
      example("fresh", at(0)),
    ];
    expect(scopedRoutingExamples(examples, "co", ["A"], NOW).map((e) => e.sourceId)).toEqual(["fresh", "edge"]);
  });

  it("keeps one example per item, the newest, the later one on equal times", () => {
    const examples = [
      example("i1", at(3), { areaId: "A" }),
      example("i1", at(1), { areaId: "B" }),
      example("i1", at(1), { areaId: "C" }),
    ];
    expect(scopedRoutingExamples(examples, "co", ["A", "B", "C"], NOW).map((e) => e.areaId)).toEqual(["C"]);
  });

  it("gives 20 without a body and a selection with one", () => {
    const examples = Array.from({ length: 250 }, (_, i) =>
      example(`i${i}`, at(0, -i * 1000), { body: i === 240 ? "espresso grinder" : "blue mailers" }),
    );
    expect(scopedRoutingExamples(examples, "co", ["A"], NOW)).toHaveLength(20);
    // the 241st newest is past the 200 kept
    expect(scopedRoutingExamples(examples, "co", ["A"], NOW, "espresso grinder")).toEqual([]);
    expect(scopedRoutingExamples(examples, "co", ["A"], NOW, "blue")).toHaveLength(20);
  });

  it("gives nothing without a readable clock", () => {
    expect(scopedRoutingExamples([example("i", at(1))], "co", ["A"], "soon")).toEqual([]);
  });
});

describe("recordRoutingExample", () => {
  it("replaces the item's older example, drops outdated ones and keeps other scopes first", () => {
    const examples = [
      example("i1", at(5), { areaId: "B" }),
      example("x", at(1), { companyId: "co2" }),
      example("stale", at(91)),
      example("future", at(0, 1)),
      example("i2", at(2)),
    ];
    const next = recordRoutingExample(examples, example("i1", at(0), { areaId: "C" }), NOW);
    expect(next.map((e) => [e.companyId, e.sourceId, e.areaId])).toEqual([
      ["co2", "x", "A"],
      ["co", "i1", "C"],
      ["co", "i2", "A"],
    ]);
  });

  it("leaves the list alone when the item already has a later example", () => {
    const examples = [example("i1", at(0))];
    expect(recordRoutingExample(examples, example("i1", at(1), { areaId: "B" }), NOW)).toBe(examples);
  });

  it("keeps 200 per scope, dropping the oldest", () => {
    const examples = Array.from({ length: 200 }, (_, i) => example(`i${i}`, at(1, -i)));
    const next = recordRoutingExample(examples, example("new", at(0)), NOW);
    expect(next).toHaveLength(200);
    expect(next[0]!.sourceId).toBe("new");
    expect(next.some((e) => e.sourceId === "i199")).toBe(false);
  });

  it("cuts the body to 4000 code units without splitting a character", () => {
    const body = "a".repeat(3999) + "😀b";
    expect(recordRoutingExample([], example("i", at(0), { body }), NOW)[0]!.body).toBe("a".repeat(3999));
  });

  it("records nothing without a readable clock", () => {
    const examples = [example("i1", at(1))];
    expect(recordRoutingExample(examples, example("i2", at(0)), "later")).toBe(examples);
  });
});

describe("completedRoutingExamples", () => {
  const body = "The espresso machine grinder jammed again";
  const row = (sourceId: string, areaId: string, senderId: string, text = "espresso machine grinder jammed") => ({
    body: text,
    areaId,
    sourceId,
    senderId,
  });
  const kitchen = [
    row("i1", "kit", "p1"),
    row("i1", "kit", "p1"),
    row("i2", "kit", "p2", "espresso grinder jammed again"),
    row("i3", "kit", "p1"),
    row("i4", "kit", "p3"),
    row("i5", "kit", "p2", "new chairs"),
  ];

  it("gives the first three rows of the one eligible group", () => {
    expect(completedRoutingExamples(body, kitchen, [])).toEqual([
      { ...row("i1", "kit", "p1"), source: "completion" },
      { ...row("i2", "kit", "p2", "espresso grinder jammed again"), source: "completion" },
      { ...row("i3", "kit", "p1"), source: "completion" },
    ]);
  });

  it.each([
    ["a close correction", kitchen, [{ body: "espresso machine grinder" }]],
    ["two eligible groups", [...kitchen, ...kitchen.map((r) => ({ ...r, areaId: "fac" }))], []],
    ["a single sender", kitchen.map((r) => ({ ...r, senderId: "p1" })), []],
    ["one body written three times", kitchen.map((r) => ({ ...r, body: "Espresso machine, grinder jammed!" })), []],
    ["fewer than three items", kitchen.slice(0, 3), []],
  ])("gives nothing for %s", (_, rows, corrections) => {
    expect(completedRoutingExamples(body, rows, corrections)).toEqual([]);
  });
});

describe("routingEvidenceContext", () => {
  const list = (n: number, p: string) => Array.from({ length: n }, (_, i) => `${p}${i}`);

  it("hands over corrections and outcomes together while they fit", () => {
    expect(routingEvidenceContext(list(17, "c"), list(3, "o"))).toEqual([...list(17, "c"), ...list(3, "o")]);
  });

  it("never hands over part of the outcomes", () => {
    expect(routingEvidenceContext(list(18, "c"), list(3, "o"))).toEqual(list(18, "c"));
    expect(routingEvidenceContext(list(25, "c"), list(3, "o"))).toEqual(list(20, "c"));
  });
});
