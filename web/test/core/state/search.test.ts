import { afterEach, describe, expect, it, vi } from "vitest";
import type { Item } from "@orvanet/shared";
import { testItem } from "@orvanet/shared/testkit";
import { fold, matchingPosts } from "../../../src/core/state/search";
import { postsMatching, searchWork } from "../../../src/screens/frame/work";

afterEach(() => vi.restoreAllMocks());

const at = (minute: number) => new Date(Date.UTC(2026, 2, 1, 9, minute)).toISOString();
const post = (id: string, body: string, minute: number, extra: Partial<Item> = {}): Item =>
  testItem({ id, body, createdAt: at(minute), senderId: "ana", ownerId: null, ...extra });

// What a search gives: every match, newest first, equal times in list order.
function expected(items: readonly Item[], query: string, personId: string | null): string[] {
  const wanted = fold(query.trim());
  return items
    .filter((i) => i.body !== undefined && fold(i.body).includes(wanted))
    .filter((i) => personId === null || i.senderId === personId || i.ownerId === personId)
    .sort((a, b) => (a.createdAt < b.createdAt ? 1 : a.createdAt > b.createdAt ? -1 : 0))
    .map((i) => i.id);
}

describe("the post search followed from one item list to the next", () => {
  const start = [
    post("a", "Invoice for März", 5),
    post("b", "New laptop", 9),
    post("c", "invoice again", 5),
    post("d", "Crème brûlée order", 1, { senderId: "bo", ownerId: "ana" }),
    post("e", "INVOICE, third", 7, { senderId: "bo" }),
  ];
  // Each step a change to the list as the store makes them, then the queries typed over it.
  const steps: [string, (items: Item[]) => Item[]][] = [
    ["as loaded", (items) => items],
    [
      "one item changed in place",
      (items) => items.map((i) => (i.id === "b" ? { ...i, body: "New invoice laptop" } : i)),
    ],
    ["one arrived, newest", (items) => [...items, post("f", "invoice of today", 20)]],
    ["one arrived, as old as others", (items) => [...items, post("g", "invoice late", 5)]],
    ["one arrived, oldest", (items) => [...items, post("h", "old invoice", 0)]],
    ["one went", (items) => items.filter((i) => i.id !== "c")],
    ["one got another time", (items) => items.map((i) => (i.id === "a" ? { ...i, createdAt: at(30) } : i))],
    ["reordered", (items) => [...items].reverse()],
  ];
  const typed = ["", "i", "in", "inv", "invo", "invoice", "invoice ", "Invoice a", "cre", "crème", "marz", "zz"];

  it("finds what a search of the whole list finds, keystroke after keystroke, with and without a person or limit", () => {
    let items = start;
    for (const [name, change] of steps) {
      items = change(items);
      for (const personId of [null, "ana", "bo"]) {
        for (const query of typed) {
          const whole = expected(items, query, personId);
          expect(
            postsMatching({ items }, query, personId).map((i) => i.id),
            `${name}: "${query}"`,
          ).toEqual(whole);
          expect(matchingPosts(items, fold(query.trim()), personId, 2).map((i) => i.id)).toEqual(whole.slice(0, 2));
        }
      }
    }
  });

  it("folds each item's text once, not at every keystroke", () => {
    const items = Array.from({ length: 200 }, (_, i) => post(`p${i}`, `Request ${i} about a printer`, i));
    searchWork({ items, people: [], areas: [] }, "p");
    const normalize = vi.spyOn(String.prototype, "normalize");
    for (const query of ["pr", "pri", "prin", "printer"]) searchWork({ items, people: [], areas: [] }, query);
    expect(postsMatching({ items }, "printer", null)).toHaveLength(200);
    expect(normalize.mock.calls.length).toBeLessThan(20);
  });
});
