import { describe, expect, it } from "vitest";
import {
  ancestorsOf,
  childrenOf,
  depthOf,
  descendantsOf,
  isLeaf,
  leafSubjects,
  rollup,
  subjectPath,
  takesWork,
} from "../src/subjects";
import type { Area } from "../src/records";
import { area } from "./subject-fixtures";

// ops ─┬─ it ── laptops
//      └─ old (archived) ── printers
// sales (no parent key)
// ghost-child → missing parent
const tree: Area[] = [
  area("ops", "Operations", { parentId: null }),
  area("it", "IT", { parentId: "ops" }),
  area("laptops", "Laptops", { parentId: "it" }),
  area("old", "Old office", { parentId: "ops", archivedAt: "2026-01-01T00:00:00.000Z" }),
  area("printers", "Printers", { parentId: "old" }),
  area("sales", "Sales"),
  area("orphan", "Orphan", { parentId: "missing" }),
];

describe("subject tree", () => {
  it("takes work only on live leaves without hidden children; leafSubjects orders them by path", () => {
    const areas = [
      ...tree,
      area("aaa", "Archive", { parentId: "sales", hasHiddenChildren: true }),
      area("acc", "Accounts"),
    ];
    expect(areas.filter((a) => takesWork(areas, a)).map((a) => a.id)).toEqual(["laptops", "printers", "orphan", "acc"]);
    expect(leafSubjects(areas).map((a) => a.id)).toEqual(["acc", "laptops", "printers", "orphan"]);
  });

  it("lists live children in list order, null for the top level", () => {
    expect(childrenOf(tree, null).map((a) => a.id)).toEqual(["ops", "sales"]);
    expect(childrenOf(tree, "ops").map((a) => a.id)).toEqual(["it"]);
    expect(childrenOf(tree, "old").map((a) => a.id)).toEqual(["printers"]);
  });

  it.each([
    ["laptops", true],
    ["it", false],
    ["ops", false],
    ["old", false],
    ["sales", true],
    ["unknown", true],
  ])("isLeaf(%s) is %s", (id, leaf) => {
    expect(isLeaf(tree, id)).toBe(leaf);
  });

  it.each([
    ["laptops", "Operations › IT › Laptops", 3],
    ["printers", "Operations › Old office › Printers", 3],
    ["orphan", "Orphan", 1],
    ["sales", "Sales", 1],
    ["unknown", "", 1],
  ])("path and depth of %s", (id, path, depth) => {
    expect(subjectPath(tree, id)).toBe(path);
    expect(depthOf(tree, id)).toBe(depth);
  });

  it("joins a path with another separator", () => {
    expect(subjectPath(tree, "laptops", " / ")).toBe("Operations / IT / Laptops");
  });

  it("lists live descendants breadth first", () => {
    const wide = [...tree, area("net", "Network", { parentId: "ops" })];
    expect(descendantsOf(wide, "ops").map((a) => a.id)).toEqual(["it", "net", "laptops"]);
    expect(descendantsOf(tree, "old").map((a) => a.id)).toEqual(["printers"]);
  });

  it("rolls up own numbers of live subjects", () => {
    const own = new Map([
      ["ops", 1],
      ["it", 2],
      ["laptops", 4],
      ["old", 8],
      ["printers", 16],
      ["sales", 32],
    ]);
    const totals = rollup(tree, (a) => own.get(a.id) ?? 0);
    expect(Object.fromEntries(totals)).toEqual({ ops: 7, it: 6, laptops: 4, printers: 16, sales: 32, orphan: 0 });
  });
});

describe("subject tree with a cycle", () => {
  const cycle = [
    area("a", "A", { parentId: "c" }),
    area("b", "B", { parentId: "a" }),
    area("c", "C", { parentId: "b" }),
  ];

  it("ends the climb without looping", () => {
    expect(ancestorsOf(cycle, "a").map((x) => x.id)).toEqual(["b", "c"]);
    expect(subjectPath(cycle, "a")).toBe("B › C › A");
    expect(descendantsOf(cycle, "a").map((x) => x.id)).toEqual(["b", "c"]);
  });

  it("counts a subject met again on its own path as 0", () => {
    const totals = rollup(cycle, () => 1);
    expect(totals.get("a")).toBe(3);
    expect([...totals.keys()].sort()).toEqual(["a", "b", "c"]);
  });

  it("never reports a depth above 9", () => {
    const chain = Array.from({ length: 20 }, (_, i) =>
      area(`s${i}`, `S${i}`, { parentId: i === 0 ? null : `s${i - 1}` }),
    );
    expect(ancestorsOf(chain, "s19")).toHaveLength(8);
    expect(depthOf(chain, "s19")).toBe(9);
  });

  it("rolls up a long chain of links", () => {
    const chain = Array.from({ length: 20_000 }, (_, i) =>
      area(`s${i}`, `S${i}`, { parentId: i === 0 ? "s19999" : `s${i - 1}` }),
    );
    const totals = rollup(chain, () => 1);
    expect(totals.get("s0")).toBe(20_000);
  });

  it("treats __proto__ and toString as ordinary ids", () => {
    const odd = [area("__proto__", "Proto"), area("toString", "Child", { parentId: "__proto__" })];
    expect(subjectPath(odd, "toString")).toBe("Proto › Child");
    expect(rollup(odd, () => 1).get("__proto__")).toBe(2);
  });
});
