import { beforeEach, describe, expect, it, vi } from "vitest";
import {
  captureItemLink,
  clearItemLink,
  linkedCompany,
  pendingItemLink,
  ITEM_LINK_KEY,
} from "../../../src/app/links/item-link";
import { captureReviewLink, linkedReviewCompany, REVIEW_LINK_KEY } from "../../../src/app/links/review-link";

const API = "http://localhost:8080";
const NOW = Date.UTC(2025, 0, 6, 9, 0, 0);
const MINUTE = 60_000;
const ITEM = "i_0123456789ABCDEFGHJKMNPQRS";

function capture(address: string) {
  const replaced: string[] = [];
  captureItemLink(`https://app.example${address}`, API, localStorage, (to) => replaced.push(to), NOW);
  return { replaced, stored: JSON.parse(localStorage.getItem(ITEM_LINK_KEY) ?? "null") };
}

beforeEach(() => localStorage.clear());

describe("item links", () => {
  it.each<[string, string | null, Record<string, unknown> | null]>([
    [`/?open=${ITEM}&company=c1`, "/", { id: ITEM, api: API, account: null, expires: NOW + 30 * MINUTE }],
    [`/?open=${ITEM}&company=c_acme&x=1#frag`, "/?x=1#frag", { id: ITEM, company: "c_acme" }],
    [`/?open=${ITEM}&company=a&company=b`, "/", { id: ITEM }],
    [`/?open=a&open=b`, "/", null],
    [`/?open=ab`, "/", null],
    [`/?open=${"x".repeat(65)}`, "/", null],
    [`/?open=i%2F..%2Fx`, "/", null],
    [`/?company=c_acme`, null, null],
  ])("%s leaves %j and keeps %j", (address, replaced, stored) => {
    const result = capture(address);
    expect(result.replaced).toEqual(replaced === null ? [] : [replaced]);
    if (stored === null) expect(result.stored).toBeNull();
    else expect(result.stored).toMatchObject(stored);
    if (stored && !("company" in stored)) expect(result.stored.company).toBeUndefined();
  });

  it("replaces an older link, even with an invalid one", () => {
    capture(`/?open=${ITEM}`);
    capture(`/?open=a&open=b`);
    expect(localStorage.getItem(ITEM_LINK_KEY)).toBeNull();
  });

  it("binds an unbound link to the first account that asks and refuses it to others", () => {
    capture(`/?open=${ITEM}&company=c_acme`);
    expect(linkedCompany(API, localStorage, NOW)).toBe("c_acme");
    expect(pendingItemLink(API, null, localStorage, NOW)).toMatchObject({ id: ITEM, account: null });
    expect(pendingItemLink(API, "c_acme:p_ada", localStorage, NOW)).toMatchObject({ account: "c_acme:p_ada" });
    expect(pendingItemLink(API, "c_acme:p_bob", localStorage, NOW)).toBeNull();
    expect(pendingItemLink(API, "c_acme:p_ada", localStorage, NOW)).toMatchObject({ id: ITEM });
    // Once bound, it no longer names a company to open.
    expect(linkedCompany(API, localStorage, NOW)).toBeNull();
  });

  it("gives nothing for another origin and removes expired or unsound entries", () => {
    capture(`/?open=${ITEM}&company=c_acme`);
    expect(pendingItemLink("https://api.other.example", null, localStorage, NOW)).toBeNull();
    expect(localStorage.getItem(ITEM_LINK_KEY)).not.toBeNull();
    expect(pendingItemLink(API, null, localStorage, NOW + 30 * MINUTE)).toBeNull();
    expect(localStorage.getItem(ITEM_LINK_KEY)).toBeNull();
    for (const text of ["{", "null", JSON.stringify({ id: "../x", api: API, account: null, expires: NOW + MINUTE })]) {
      localStorage.setItem(ITEM_LINK_KEY, text);
      expect(linkedCompany(API, localStorage, NOW)).toBeNull();
      expect(localStorage.getItem(ITEM_LINK_KEY)).toBeNull();
    }
  });

  it("clears only the same link", () => {
    capture(`/?open=${ITEM}`);
    const link = pendingItemLink(API, null, localStorage, NOW)!;
    clearItemLink(localStorage, { id: link.id, expires: link.expires + 1 });
    expect(localStorage.getItem(ITEM_LINK_KEY)).not.toBeNull();
    clearItemLink(localStorage, link);
    expect(localStorage.getItem(ITEM_LINK_KEY)).toBeNull();
  });
});

describe("review links", () => {
  function review(address: string) {
    const replaced: string[] = [];
    const taken = captureReviewLink(`https://app.example${address}`, API, localStorage, (to) => replaced.push(to), NOW);
    return { taken, replaced, stored: JSON.parse(localStorage.getItem(REVIEW_LINK_KEY) ?? "null") };
  }

  it.each<[string, boolean, string | null]>([
    ["/?view=review&company=c_acme", true, "/"],
    ["/?view=review&company=c_acme&x=1", true, "/?x=1"],
    ["/?view=review", false, "/"],
    ["/?view=review&view=review&company=c_acme", false, "/"],
    ["/?view=board&company=c_acme", false, "/"],
    ["/?view=review&company=c", false, "/"],
    [`/?view=review&company=c_acme&open=${ITEM}`, false, `/?company=c_acme&open=${ITEM}`],
    ["/?company=c_acme", false, null],
  ])("%s is taken: %j, leaving %j", (address, taken, replaced) => {
    const result = review(address);
    expect(result.taken).toBe(taken);
    expect(result.replaced).toEqual(replaced === null ? [] : [replaced]);
    if (taken)
      expect(result.stored).toEqual({ company: "c_acme", api: API, account: null, expires: NOW + 30 * MINUTE });
    else expect(result.stored).toBeNull();
  });

  it("gives way to an item link and expires after 30 minutes", () => {
    review("/?view=review&company=c_acme");
    expect(linkedReviewCompany(API, localStorage, NOW + 29 * MINUTE)).toBe("c_acme");
    expect(linkedReviewCompany("https://api.other.example", localStorage, NOW)).toBeNull();
    expect(linkedReviewCompany(API, localStorage, NOW + 30 * MINUTE)).toBeNull();
    expect(localStorage.getItem(REVIEW_LINK_KEY)).toBeNull();

    review("/?view=review&company=c_acme");
    review(`/?open=${ITEM}`);
    expect(localStorage.getItem(REVIEW_LINK_KEY)).toBeNull();
  });

  it("may throw when storage is blocked, after the address is clean", () => {
    vi.spyOn(Storage.prototype, "removeItem").mockImplementation(() => {
      throw new DOMException("blocked", "SecurityError");
    });
    const replaced: string[] = [];
    expect(() =>
      captureReviewLink(
        "https://app.example/?view=review&company=c_acme",
        API,
        localStorage,
        (to) => replaced.push(to),
        NOW,
      ),
    ).toThrow();
    expect(replaced).toEqual(["/"]);
    vi.restoreAllMocks();
  });
});
