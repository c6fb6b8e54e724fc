import { describe, expect, it } from "vitest";
import { findWebsiteLinks, firstWebsiteHref, trimWebsite, websiteHref } from "../src/links";
import { TLD_EDITION, TLD_LIST } from "../src/tlds.generated";

const texts = (body: string) => findWebsiteLinks(body).map((l) => l.text);

describe("findWebsiteLinks", () => {
  it("finds a bare domain at the end of a sentence without its full stop", () => {
    expect(findWebsiteLinks("The new shop is at acme-shop.com.")).toEqual([
      { start: 19, text: "acme-shop.com", href: "https://acme-shop.com/" },
    ]);
  });

  it.each([
    ["an e-mail address", "write to anna.berg@acme.se today"],
    ["an address whose local part looks like a domain", "sales.acme.com@x.io"],
    ["a local path", "it is on server.local\\share"],
    ["a file with a file-like top-level domain", "see notes.md and script.py"],
    ["a file name", "attached report.pdf"],
    ["version numbers", "upgrade to v1.2.3 or 1.5"],
    ["another scheme", "ftp://files.acme.com/x"],
    ["an unknown top-level domain", "the printer.lan page"],
    ["a single label after www.", "www.intranet"],
    ["an out-of-range port", "acme.com:99999/x"],
  ])("gives no link for %s", (_, body) => {
    expect(findWebsiteLinks(body)).toEqual([]);
  });

  it("finds file-like names written with www. or a scheme", () => {
    expect(texts("www.notes.md and https://script.py/run")).toEqual(["www.notes.md", "https://script.py/run"]);
  });

  it("keeps a scheme link to a local host with its port", () => {
    expect(findWebsiteLinks("try http://localhost:8080/app now")).toEqual([
      { start: 4, text: "http://localhost:8080/app", href: "http://localhost:8080/app" },
    ]);
  });

  it("keeps a scheme link with credentials but gives it no address", () => {
    expect(findWebsiteLinks("https://anna:secret@acme.com/x")).toEqual([
      { start: 0, text: "https://anna:secret@acme.com/x", href: null },
    ]);
  });

  it("keeps a link's own balanced brackets and drops the enclosing one", () => {
    expect(texts("(see https://en.wikipedia.org/wiki/Lamp_(light))")).toEqual([
      "https://en.wikipedia.org/wiki/Lamp_(light)",
    ]);
  });

  it("gives a non-ASCII label its ASCII form", () => {
    expect(findWebsiteLinks("order at bücher.de")).toEqual([
      { start: 9, text: "bücher.de", href: "https://xn--bcher-kva.de/" },
    ]);
  });

  it("needs a boundary before each candidate", () => {
    expect(texts("acme.com,shop.com")).toEqual(["acme.com"]);
    expect(texts('"acme.com" <shop.com> [docs.io] {x.se} “tips.com”')).toEqual([
      "acme.com",
      "shop.com",
      "docs.io",
      "x.se",
      "tips.com",
    ]);
  });

  it("reports starts in UTF-16 code units and reads www. in any case", () => {
    expect(findWebsiteLinks("😀 WWW.Acme.COM/x")).toEqual([
      { start: 3, text: "WWW.Acme.COM/x", href: "https://www.acme.com/x" },
    ]);
  });
});

describe("firstWebsiteHref", () => {
  it("keeps the path and query and drops the fragment", () => {
    expect(firstWebsiteHref("look at acme.com/shop/lamps?colour=red#reviews please")).toBe(
      "https://acme.com/shop/lamps?colour=red",
    );
  });

  it("gives null when the first link has no address, even with a good link after it", () => {
    expect(firstWebsiteHref("https://anna:pw@acme.com then shop.com")).toBeNull();
  });

  it("gives null for text without links", () => {
    expect(firstWebsiteHref("nothing here")).toBeNull();
  });
});

describe("websiteHref", () => {
  it.each([
    ["https://Acme.COM", "https://acme.com/"],
    ["http://acme.com/a b", "http://acme.com/a%20b"],
    ["https://bücher.de/x", "https://xn--bcher-kva.de/x"],
    ["ftp://acme.com", null],
    ["https://user@acme.com", null],
    ["https://:pw@acme.com", null],
    ["not a url", null],
  ])("%s gives %s", (value, href) => {
    expect(websiteHref(value)).toBe(href);
  });
});

describe("trimWebsite", () => {
  it.each([
    ["acme.com/x.,!?;:", "acme.com/x"],
    ["acme.com/x)", "acme.com/x"],
    ["acme.com/(x))", "acme.com/(x)"],
    ["acme.com/[x]]", "acme.com/[x]"],
    ["acme.com/x}}", "acme.com/x"],
    // punctuation is trimmed once, before brackets
    ["acme.com/x).", "acme.com/x"],
    ["acme.com/x.)", "acme.com/x."],
  ])("%s becomes %s", (value, trimmed) => {
    expect(trimWebsite(value)).toBe(trimmed);
  });
});

describe("the top-level domain list", () => {
  it("is the root zone list in ASCII form with its edition recorded", () => {
    expect(TLD_EDITION).toMatch(/^tlds@\d+\.\d+\.\d+$/);
    expect(TLD_LIST.length).toBeGreaterThan(1400);
    expect(TLD_LIST).toEqual(expect.arrayContaining(["aaa", "ac", "com", "de", "io", "se", "zip", "xn--p1ai", "zw"]));
    expect(TLD_LIST.every((t) => /^[a-z0-9-]+$/.test(t))).toBe(true);
  });
});
