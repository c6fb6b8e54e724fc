// Counts in all eight languages: every text that takes a count goes through the plural helper, the helper uses
// each language's own categories, and the forms read right for 0, 1, 2, 5 and 22.
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { Language } from "@orvanet/shared";
import type { CopyTable } from "../../src/copy/en";

// Every call of any language's helper is seen here, with its language and number.
const seen: { language: string; n: number }[] = [];
vi.mock("../../src/copy/plural", async (original) => {
  const real = await original<typeof import("../../src/copy/plural")>();
  return {
    ...real,
    pluralFor: (language: Language) => {
      const inner = real.pluralFor(language);
      return (n: number, forms: Parameters<typeof inner>[1]) => {
        seen.push({ language, n });
        return inner(n, forms);
      };
    },
  };
});

const { pluralFor } = await import("../../src/copy/plural");
const LANGUAGES: Language[] = ["en", "de", "fr", "it", "es", "pl", "nl", "sv"];
const tables = Object.fromEntries(
  await Promise.all(
    LANGUAGES.map(
      async (l) =>
        [
          l,
          l === "en" ? (await import("../../src/copy/en")).en : (await import(`../../src/copy/${l}/index.ts`)).default,
        ] as const,
    ),
  ),
) as Record<Language, CopyTable>;

const EN = join(__dirname, "../../src/copy/en");
const camel = (file: string) => file.replace(/\.ts$/, "").replace(/-(\w)/g, (_, c: string) => c.toUpperCase());

/** Every English text with a number among its arguments, with the kind of each argument, read from the source. */
function numberTexts(): { group: string; key: string; params: ("number" | "other")[] }[] {
  const out: { group: string; key: string; params: ("number" | "other")[] }[] = [];
  for (const file of readdirSync(EN).filter((f) => f.endsWith(".ts") && f !== "index.ts" && f !== "plural.ts")) {
    for (const m of readFileSync(join(EN, file), "utf8").matchAll(/^ {2}(\w+): \(([^)]*)\)/gm)) {
      const params = m[2]!
        .split(",")
        .filter((p) => p.trim() !== "")
        .map((p) => (/:\s*number\s*$/.test(p) ? "number" : "other") as "number" | "other");
      if (params.includes("number")) out.push({ group: camel(file), key: m[1]!, params });
    }
  }
  return out;
}

// Numbers that stand alone (a figure in brackets, "Step 2 of 3", a reaction's tally, the total of "4 of 9") and
// so take no plural form. Each entry lists the argument positions that may skip the helper.
const BARE: Record<string, number[]> = {
  "conversation.reactionLabel": [1],
  "onboarding.stepOf": [0, 1],
  "work.snoozedHeading": [0],
  "work.sentClosed": [0],
  "queueTop.showAll": [0],
  "journey.tripProgress": [1],
  "queueTop.setupProgress": [1],
};

beforeEach(() => {
  seen.length = 0;
});

describe("the plural helper", () => {
  // The category each language gives 0, 1, 2, 5 and 22.
  it.each<[Language, string[]]>([
    ["en", ["other", "one", "other", "other", "other"]],
    ["de", ["other", "one", "other", "other", "other"]],
    ["nl", ["other", "one", "other", "other", "other"]],
    ["sv", ["other", "one", "other", "other", "other"]],
    ["it", ["other", "one", "other", "other", "other"]],
    ["es", ["other", "one", "other", "other", "other"]],
    ["fr", ["one", "one", "other", "other", "other"]],
    ["pl", ["many", "one", "few", "many", "few"]],
  ])("%s picks its own forms for 0, 1, 2, 5 and 22", (language, expected) => {
    const plural = pluralFor(language) as (n: number, forms: Record<string, string>) => string;
    const forms = { one: "one", few: "few", many: "many", other: "other" };
    expect([0, 1, 2, 5, 22].map((n) => plural(n, forms))).toEqual(expected);
  });

  it("puts the number, written the language's way, where the form says", () => {
    expect(pluralFor("de")(4200, { one: "# Eintrag", other: "Noch # Einträge" })).toBe("Noch 4.200 Einträge");
    expect(pluralFor("en")(1, { one: "# item", other: "# items" })).toBe("1 item");
  });
});

describe("texts with a count", () => {
  const texts = numberTexts();

  it("are found in the English table", () => {
    // A guard on the reading above: these are known to take counts.
    expect(texts.map((t) => `${t.group}.${t.key}`)).toEqual(
      expect.arrayContaining(["work.queueCount", "box.charactersLeft", "core.notifyReplies", "map.archiveCounts"]),
    );
  });

  it.each(LANGUAGES)("in %s all go through the plural helper", (language) => {
    const missed: string[] = [];
    for (const { group, key, params } of texts) {
      const fn = (tables[language] as Record<string, Record<string, unknown>>)[group]?.[key];
      expect(typeof fn, `${language}.${group}.${key}`).toBe("function");
      seen.length = 0;
      const args = params.map((p, i) => (p === "number" ? 7 + 10 * i : "X"));
      const text = (fn as (...a: unknown[]) => string)(...args);
      const bare = BARE[`${group}.${key}`] ?? [];
      params.forEach((p, i) => {
        if (p !== "number") return;
        expect(text, `${language}.${group}.${key}`).toContain(String(args[i]));
        if (!bare.includes(i) && !seen.some((s) => s.language === language && s.n === args[i]))
          missed.push(`${group}.${key} (argument ${i + 1})`);
      });
    }
    expect(missed).toEqual([]);
  });

  // Two everyday counts in every language, for 0, 1, 2, 5 and 22.
  it.each<[Language, string[], string[]]>([
    [
      "en",
      ["0 items", "1 item", "2 items", "5 items", "22 items"],
      ["0 characters left", "1 character left", "2 characters left", "5 characters left", "22 characters left"],
    ],
    [
      "de",
      ["0 Einträge", "1 Eintrag", "2 Einträge", "5 Einträge", "22 Einträge"],
      ["Noch 0 Zeichen", "Noch 1 Zeichen", "Noch 2 Zeichen", "Noch 5 Zeichen", "Noch 22 Zeichen"],
    ],
    [
      "fr",
      ["0 élément", "1 élément", "2 éléments", "5 éléments", "22 éléments"],
      [
        "Encore 0 caractère",
        "Encore 1 caractère",
        "Encore 2 caractères",
        "Encore 5 caractères",
        "Encore 22 caractères",
      ],
    ],
    [
      "it",
      ["0 elementi", "1 elemento", "2 elementi", "5 elementi", "22 elementi"],
      ["Ancora 0 caratteri", "Ancora 1 carattere", "Ancora 2 caratteri", "Ancora 5 caratteri", "Ancora 22 caratteri"],
    ],
    [
      "es",
      ["0 elementos", "1 elemento", "2 elementos", "5 elementos", "22 elementos"],
      ["Quedan 0 caracteres", "Queda 1 carácter", "Quedan 2 caracteres", "Quedan 5 caracteres", "Quedan 22 caracteres"],
    ],
    [
      "pl",
      ["0 pozycji", "1 pozycja", "2 pozycje", "5 pozycji", "22 pozycje"],
      ["Zostało 0 znaków", "Został 1 znak", "Zostały 2 znaki", "Zostało 5 znaków", "Zostały 22 znaki"],
    ],
    [
      "nl",
      ["0 items", "1 item", "2 items", "5 items", "22 items"],
      ["Nog 0 tekens", "Nog 1 teken", "Nog 2 tekens", "Nog 5 tekens", "Nog 22 tekens"],
    ],
    [
      "sv",
      ["0 ärenden", "1 ärende", "2 ärenden", "5 ärenden", "22 ärenden"],
      ["0 tecken kvar", "1 tecken kvar", "2 tecken kvar", "5 tecken kvar", "22 tecken kvar"],
    ],
  ])("%s reads its counts right for 0, 1, 2, 5 and 22", (language, items, left) => {
    const t = tables[language];
    expect([0, 1, 2, 5, 22].map((n) => t.work!.queueCount!(n))).toEqual(items);
    expect([0, 1, 2, 5, 22].map((n) => t.box!.charactersLeft!(n))).toEqual(left);
  });
});

describe("lines about the reader", () => {
  // Each "you" line of the history and the item's header, beside the third-person line it stands in for.
  const pairs = (t: CopyTable): [string, string, string][] => {
    const c = t.conversation!;
    const w = t.work!;
    const you = c.you!;
    return [
      ["eventCreatedYou", c.eventCreatedYou!, c.eventCreated!(you)],
      ["eventClaimedYou", c.eventClaimedYou!, c.eventClaimed!(you)],
      ["eventReassignedYou", c.eventReassignedYou!, c.eventReassigned!(you)],
      ["eventTransferredYou", c.eventTransferredYou!("Bo"), c.eventTransferred!(you, "Bo")],
      ["eventTransferredToYou", c.eventTransferredToYou!("Ada"), c.eventTransferred!("Ada", you)],
      ["eventDoneYou", c.eventDoneYou!, c.eventDone!(you)],
      ["eventWithdrawnYou", c.eventWithdrawnYou!, c.eventWithdrawn!(you)],
      ["eventReopenedYou", c.eventReopenedYou!, c.eventReopened!(you)],
      ["eventSnoozedYou", c.eventSnoozedYou!("10:00"), c.eventSnoozed!(you, "10:00")],
      ["eventWokenYou", c.eventWokenYou!, c.eventWoken!(you)],
      ["eventChangedYou", c.eventChangedYou!, c.eventChanged!(you)],
      ["eventMovedYou", c.eventMovedYou!("Billing"), c.eventMoved!(you, "Billing")],
      ["ownedByYou", c.ownedByYou!, c.ownedBy!(you)],
      ["sentByYou", c.sentByYou!, c.sentBy!(you)],
      ["work.fromYou", w.fromYou!, w.from!("Ada")],
      ["work.sentWithYou", w.sentWithYou!, w.sentWith!(you)],
    ];
  };

  // Swedish verbs, like English ones, do not change with the person: where the reader is the one acting, the
  // right line is the third-person one with "Du" in front. Elsewhere (the reader as object, "Hos dig") it differs.
  const ACTING = /^event(?!TransferredToYou)/;
  const personless = (language: Language, key: string) => language === "sv" && ACTING.test(key);

  it.each(LANGUAGES.filter((l) => l !== "en"))(
    "%s has its own wording for each, never the third-person line with a name swapped in",
    (language) => {
      const same = pairs(tables[language]).filter(
        ([key, mine, theirs]) =>
          mine.trim() === "" ||
          (mine === theirs && !personless(language, key)) ||
          (mine.includes("Ada") && !theirs.includes("Ada")),
      );
      expect(same.map(([key]) => key)).toEqual([]);
    },
  );

  // "You" heads the reader's own messages as a name would, so it begins with a capital; beside a name in a list
  // of people it is a small mark ("Ada (du)"), as the German "With You" was not.
  it.each(LANGUAGES)(
    "%s heads the reader's own messages with a capital and marks the reader beside a name in lowercase",
    (language) => {
      const c = tables[language].conversation!;
      expect(c.you!, language).toMatch(/^\p{Lu}\p{Ll}*$/u);
      expect(c.optionYou!("Ada"), language).toMatch(/^Ada \(\p{Ll}+\)$/u);
    },
  );

  it("names the subject a request was matched to, and who moved it there", () => {
    for (const language of LANGUAGES) {
      const c = tables[language].conversation!;
      expect(c.eventRoutedTo!("Billing"), language).toContain("Billing");
      expect(c.eventMoved!("Ada", "Billing"), language).toMatch(/Ada.*Billing|Billing.*Ada/);
      expect(c.eventMovedYou!("Billing"), language).toContain("Billing");
    }
  });
});

describe("the introduction", () => {
  it.each(LANGUAGES)("in %s names the button that writes a request as the frame labels it", (language) => {
    const t = tables[language];
    expect(t.onboarding!.writeBody!("Ctrl+N")).toContain(t.frame!.write!);
  });
});
