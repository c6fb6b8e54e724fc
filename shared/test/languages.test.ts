import { describe, expect, it } from "vitest";
import { CATCH_ALL_NAMES, LANGUAGE_CODES, catchAllName, isCatchAllName, isLanguage, localeOf } from "../src/languages";

describe("language list", () => {
  it("lists English first, then by speakers in Europe", () => {
    expect(LANGUAGE_CODES).toEqual(["en", "de", "fr", "it", "es", "pl", "nl", "sv"]);
  });

  it.each([
    ["sv", true, "sv-SE", "Övrigt"],
    ["de", true, "de-DE", "Sonstiges"],
    ["pt", false, "en-US", "Everything else"],
    ["__proto__", false, "en-US", "Everything else"],
    ["toString", false, "en-US", "Everything else"],
    [7, false, "en-US", "Everything else"],
  ])("%s: language %s, locale %s, catch-all %s", (code, known, locale, name) => {
    expect(isLanguage(code)).toBe(known);
    expect(localeOf(code)).toBe(locale);
    expect(catchAllName(code)).toBe(name);
  });

  it.each([
    [" sonstiges ", true],
    ["ÖVRIGT", true],
    ["\u00a0everything ELSE\n", true],
    ["Everything", false],
    ["constructor", false],
  ])("isCatchAllName(%j) is %s", (name, expected) => {
    expect(isCatchAllName(name)).toBe(expected);
  });
});
