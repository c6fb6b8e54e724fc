// Counts in every language, through the language's own plural categories (Intl.PluralRules): English, German,
// Dutch and Swedish tell one from the rest, French counts 0 like 1, Polish has one, few (2–4, 22–24, …) and
// many (5–21, 25–31, …). Each form is the whole phrase with "#" where the number stands, so that the number can
// sit wherever the language puts it.
import type { Language } from "@orvanet/shared";

/** The phrases one count can take. Every language gives "one" and "other"; Polish must also give "few" and "many". */
export type PluralForms<L extends Language = Language> = {
  one: string;
  other: string;
  few?: string;
  many?: string;
} & (L extends "pl" ? { few: string; many: string } : unknown);

export type Plural<L extends Language = Language> = (n: number, forms: PluralForms<L>) => string;

/** The plural helper of one language. */
export function pluralFor<L extends Language>(language: L): Plural<L> {
  const rules = new Intl.PluralRules(language);
  const numbers = new Intl.NumberFormat(language);
  return (n, forms) => {
    const form = (forms as Record<string, string | undefined>)[rules.select(n)] ?? forms.other;
    return form.replaceAll("#", numbers.format(n));
  };
}
