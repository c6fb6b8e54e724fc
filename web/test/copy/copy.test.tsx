import { act } from "react";
import { createRoot } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Language } from "@orvanet/shared";
import { en, type CopyTable } from "../../src/copy/en";

type CopyModule = typeof import("../../src/copy");

async function freshCopy(): Promise<CopyModule> {
  vi.resetModules();
  return import("../../src/copy");
}

function setBrowserLanguages(list: string[]): void {
  vi.spyOn(navigator, "languages", "get").mockReturnValue(list);
}

// Every key the client core names for its visible texts.
const NAMED_KEYS = [
  "askAi.review",
  "companies.backTo",
  "companies.full",
  "companies.needsYou",
  "companies.notify",
  "core.actionIncomplete",
  "core.actionNotSaved",
  "core.bootPreserved",
  "core.bootSignInFailed",
  "core.bootStorageFailed",
  "core.bootTryAgainHint",
  "core.draftOtherAccount",
  "core.feedbackDismiss",
  "core.itemChanged",
  "core.logoSaveFailed",
  "core.noAccess",
  "core.notifyArrived",
  "core.notifyHanded",
  "core.notifyMentions",
  "core.notifyReplies",
  "core.notifyTitle",
  "core.notifyTitleUrgent",
  "core.notifyWaiting",
  "core.persistIncomplete",
  "core.persistLegacyQuarantined",
  "core.persistMigrationUnverified",
  "core.persistVersion",
  "core.recordFull",
  "core.photoSaveFailed",
  "core.replyNotSaved",
  "core.secureStorageFailed",
  "core.secureTwoCopies",
  "core.secureUnconfirmed",
  "core.secureUnreadable",
  "core.secureVersion",
  "core.signInExpiredCode",
  "core.signInExpiredWork",
  "core.updateInstallFailed",
  "core.updateWorkChanged",
  "core.uploadFailedShort",
  "done.undo",
  "err.generic",
  "items.askAi",
  "people.tab",
  "placement.failed",
  "set.aiMatchingPaused",
  "set.aiMatchingPausedToday",
  "setup.emailCardTitle",
  "shell.addPeople",
  "shell.adminsOnlyAccess",
  "shell.adminsOnlyAdmin",
  "shell.authorOnlyCreate",
  "shell.backTo",
  "shell.chooseActiveOwners",
  "shell.companyNotOpened",
  "shell.companySignedOut",
  "shell.connectToOpen",
  "shell.conversationRestored",
  "shell.draftGone",
  "shell.emailLinksUnavailable",
  "shell.expiredSignInStuck",
  "shell.grantAccessFallback",
  "shell.grantAccessFirst",
  "shell.hiddenOnDevice",
  "shell.hidePrefFailed",
  "shell.installUpdate",
  "shell.installingUpdate",
  "shell.linkChecking",
  "shell.linkUnavailable",
  "shell.loadingCompany",
  "shell.membersOnly",
  "shell.moveRequested",
  "shell.notificationFailed",
  "shell.openingCompany",
  "shell.owns",
  "shell.peopleIntro",
  "shell.preparingUpdate",
  "shell.privacyCleanup",
  "shell.recovered",
  "shell.requestGone",
  "shell.requestNewSignIn",
  "shell.restartNow",
  "shell.reviewLinkUnavailable",
  "shell.saveFailed",
  "shell.savedUnreadable",
  "shell.senderOnlyChoose",
  "shell.setUpCompany",
  "shell.settingsNotRefreshed",
  "shell.signOutDevice",
  "shell.signOutFailed",
  "shell.subjectArchived",
  "shell.subjectChanged",
  "shell.subjectDraftInvalid",
  "shell.subjectExists",
  "shell.subjectGone",
  "shell.subjectGoneChoose",
  "shell.subjectNameTooLong",
  "shell.subjectNameUsed",
  "shell.subjectsMembersOnly",
  "shell.tryConnectionAgain",
  "shell.updateInstalled",
  "shell.updateReady",
  "subjects.moveFailed",
  "subjects.restored",
  "suggestion.failed",
  "subjects.whichSubject",
];

const TRANSLATED: Exclude<Language, "en">[] = ["de", "fr", "it", "es", "pl", "nl", "sv"];

beforeEach(() => localStorage.clear());
afterEach(() => vi.restoreAllMocks());

describe("English table", () => {
  it("has a text for every named key", () => {
    const missing = NAMED_KEYS.filter((path) => {
      const [group, key] = path.split(".") as [keyof typeof en, string];
      const value = (en[group] as Record<string, unknown> | undefined)?.[key];
      return !(typeof value === "function" || (typeof value === "string" && value.length > 0));
    });
    expect(missing).toEqual([]);
  });

  it.each<[string, string]>([
    ["core.persistIncomplete", "Refusing to overwrite saved work with incomplete data."],
    ["core.draftOtherAccount", "This draft belongs to another account."],
    ["core.noAccess", "You no longer have access to this item."],
    ["core.feedbackDismiss", "Dismiss confirmation"],
    ["shell.updateReady", "An update is ready. Installing may close Orvanet. "],
    ["shell.updateInstalled", "Update installed. "],
    ["shell.preparingUpdate", "Preparing the update…"],
    ["err.generic", "That didn’t work. Nothing was lost. Try again."],
    ["done.undo", "Done."],
  ])("%s reads verbatim", (path, text) => {
    const [group, key] = path.split(".") as [keyof typeof en, string];
    expect((en[group] as Record<string, unknown>)[key]).toBe(text);
  });

  it("builds the texts that take numbers and names", () => {
    expect(en.companies.full(5)).toBe("This device already holds 5 companies. Sign out of one first.");
    expect(en.companies.backTo(null)).toBe("Back to your company");
    expect(en.companies.backTo("Acme")).toBe("Back to Acme");
    expect(en.core.notifyWaiting(1)).toBe("1 update is waiting. Open Orvanet to read.");
    expect(en.core.notifyWaiting(4)).toBe("4 updates are waiting. Open Orvanet to read.");
    expect(en.core.notifyArrived(3)).toBe("3 things arrived");
    expect(en.core.notifyHanded(1)).toBe("1 thing you sent changed hands");
    expect(en.shell.moveRequested("Billing")).toBe("Move to Billing requested. Waiting for confirmation.");
    expect(en.shell.owns("Ada", "Billing")).toBe("Ada owns Billing.");
  });
});

describe("translated tables", () => {
  it.each(TRANSLATED)("%s has every English key, of the same kind, and no other", async (language) => {
    const table = (await import(`../../src/copy/${language}/index.ts`)).default as CopyTable;
    for (const group of Object.keys(en) as (keyof typeof en)[]) {
      const english = en[group] as Record<string, unknown>;
      const translated = (table[group] ?? {}) as Record<string, unknown>;
      expect(Object.keys(translated).sort(), `${language}.${group}`).toEqual(Object.keys(english).sort());
      for (const key of Object.keys(english)) {
        expect(typeof translated[key], `${language}.${group}.${key}`).toBe(typeof english[key]);
      }
    }
    expect(Object.keys(table).sort()).toEqual(Object.keys(en).sort());
    // Texts that take numbers still produce a text with the number in it.
    expect(table.companies!.full!(5)).toContain("5");
    expect(table.core!.notifyReplies!(2)).toContain("2");
  });

  // One name for one place: wherever the English names My queue or Connections, the language uses the name its
  // sidebar gives that place, or in Polish that name declined.
  const DECLINED: Partial<Record<Language, Record<"queue" | "connections", string[]>>> = {
    pl: { queue: ["mojej kolejki", "moją kolejkę", "mojej kolejce"], connections: ["połączeń", "połączeniach"] },
  };
  it.each(TRANSLATED)(
    "%s calls My queue and Connections by their sidebar names wherever a text names them",
    async (language) => {
      const table = (await import(`../../src/copy/${language}/index.ts`)).default as CopyTable;
      const text = (value: unknown): string => {
        if (typeof value === "string") return value;
        if (typeof value !== "function") return "";
        const out = (value as (...a: unknown[]) => unknown)("X", "Y", "Z");
        return typeof out === "string" ? out : "";
      };
      const astray: string[] = [];
      for (const place of ["queue", "connections"] as const) {
        const name = table.frame![place]!.toLocaleLowerCase(language);
        for (const group of Object.keys(en) as (keyof typeof en)[]) {
          for (const [key, value] of Object.entries(en[group] as Record<string, unknown>)) {
            if (!new RegExp(`\\b${en.frame[place]}\\b`).test(text(value))) continue;
            const translated = text((table[group] as Record<string, unknown>)[key]);
            const forms = [name, ...(DECLINED[language]?.[place] ?? [])];
            if (!forms.some((f) => translated.toLocaleLowerCase(language).includes(f)))
              astray.push(`${group}.${key}: ${translated}`);
          }
        }
      }
      expect(astray).toEqual([]);
    },
  );

  it("keeps the Polish plural forms apart", async () => {
    const pl = (await import("../../src/copy/pl")).default;
    const replies = pl.core!.notifyReplies!;
    expect([1, 2, 4, 5, 12, 22, 25].map(replies)).toEqual([
      "1 nowa odpowiedź",
      "2 nowe odpowiedzi",
      "4 nowe odpowiedzi",
      "5 nowych odpowiedzi",
      "12 nowych odpowiedzi",
      "22 nowe odpowiedzi",
      "25 nowych odpowiedzi",
    ]);
  });
});

describe("fallback", () => {
  it("reads a missing key, a missing group and a wrong kind in English", async () => {
    const { withFallback } = await freshCopy();
    const merged = withFallback({
      core: { noAccess: "Kein Zugriff." },
      companies: { full: "not a function" as unknown as (limit: number) => string },
    });
    expect(merged.core.noAccess).toBe("Kein Zugriff.");
    expect(merged.core.draftOtherAccount).toBe(en.core.draftOtherAccount);
    expect(merged.shell.restartNow).toBe(en.shell.restartNow);
    expect(merged.companies.full(5)).toBe(en.companies.full(5));
  });
});

describe("language choice", () => {
  it.each<[string, string | null, string[], Language]>([
    ["the saved choice wins over the browser", "sv", ["de-DE", "en"], "sv"],
    ["an unknown saved value is ignored", "pt", ["fr-CA"], "fr"],
    ["the first supported primary subtag", null, ["pt-BR", "nl-BE", "de"], "nl"],
    ["subtags are compared without case", null, ["ES-419"], "es"],
    ["nothing supported gives English", null, ["pt-BR", "ja"], "en"],
    ["no browser languages give English", null, [], "en"],
  ])("%s", async (_name, saved, browser, expected) => {
    if (saved !== null) localStorage.setItem("orvanet.language", saved);
    setBrowserLanguages(browser);
    const mod = await freshCopy();
    mod.setCopyLoader(async () => ({ default: {} }));
    await mod.readyLanguage();
    expect(mod.getLanguage()).toBe(expected);
    expect(mod.hasChosenLanguage()).toBe(saved === "sv");
  });

  it("loads the device language's table before the first render", async () => {
    setBrowserLanguages(["de-CH"]);
    const mod = await freshCopy();
    await mod.readyLanguage();
    expect(mod.getLanguage()).toBe("de");
    expect(mod.copy.shell.restartNow).toBe("Orvanet jetzt neu starten");
    // A screen reader reads the page in German too.
    expect(document.documentElement.lang).toBe("de");
  });

  it("stays in English and goes on when a table cannot be loaded", async () => {
    setBrowserLanguages(["fr-FR"]);
    const mod = await freshCopy();
    mod.setCopyLoader(() => Promise.reject(new Error("Failed to fetch dynamically imported module")));
    await expect(mod.readyLanguage()).resolves.toBeUndefined();
    expect(mod.getLanguage()).toBe("en");
    expect(mod.copy.core.noAccess).toBe(en.core.noAccess);
  });

  it("switches, remembers the choice and renders the screens again", async () => {
    setBrowserLanguages(["en-GB"]);
    const mod = await freshCopy();
    await mod.readyLanguage();
    const seen: string[] = [];
    function Probe() {
      const language = mod.useLanguage();
      seen.push(`${language}:${mod.copy.shell.tryAgain}`);
      return null;
    }
    const root = createRoot(document.createElement("div"));
    await act(async () => root.render(<Probe />));
    expect(mod.hasChosenLanguage()).toBe(false);
    await act(() => mod.setLanguage("it"));
    expect(localStorage.getItem("orvanet.language")).toBe("it");
    expect(mod.hasChosenLanguage()).toBe(true);
    expect(seen.at(-1)).toBe("it:Riprova");
    expect(document.documentElement.lang).toBe("it");
    await act(() => mod.setLanguage("en"));
    expect(seen.at(-1)).toBe("en:Try again");
    expect(document.documentElement.lang).toBe("en");
    await act(async () => root.unmount());
  });

  it("refuses a switch whose table cannot be loaded and changes nothing", async () => {
    setBrowserLanguages(["en"]);
    const mod = await freshCopy();
    await mod.readyLanguage();
    mod.setCopyLoader(() => Promise.reject(new Error("offline")));
    await expect(mod.setLanguage("pl")).rejects.toThrow("offline");
    expect(mod.getLanguage()).toBe("en");
    expect(localStorage.getItem("orvanet.language")).toBeNull();
  });

  it("lets the last of two overlapping switches win", async () => {
    setBrowserLanguages(["en"]);
    const mod = await freshCopy();
    let releaseDe!: () => void;
    mod.setCopyLoader((language) =>
      language === "de"
        ? new Promise((resolve) => (releaseDe = () => resolve({ default: { shell: { tryAgain: "Erneut" } } })))
        : Promise.resolve({ default: { shell: { tryAgain: "Försök" } } }),
    );
    const first = mod.setLanguage("de");
    await mod.setLanguage("sv");
    releaseDe();
    await first;
    expect(mod.getLanguage()).toBe("sv");
    expect(mod.copy.shell.tryAgain).toBe("Försök");
  });
});
