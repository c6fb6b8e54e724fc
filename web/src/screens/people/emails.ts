// Reading the e-mail addresses a person types into the invitation form.

// Deliberately plain: one "@", something on both sides, a dot in the domain, no spaces. The service decides the rest.
const EMAIL = /^[^\s@<>(),;:"]+@[^\s@<>(),;:"]+\.[^\s@<>(),;:".]{2,}$/;

/** The addresses in the text (commas, semicolons, spaces or lines between them), each once, lower-cased. */
export function parseEmails(text: string): { valid: string[]; invalid: string[] } {
  const valid: string[] = [];
  const invalid: string[] = [];
  for (const raw of text.split(/[\s,;]+/)) {
    const entry = raw.trim().replace(/^<|>$/g, "");
    if (entry === "") continue;
    const email = entry.toLowerCase();
    if (!EMAIL.test(email) || email.length > 254) {
      if (!invalid.includes(entry)) invalid.push(entry);
    } else if (!valid.includes(email)) valid.push(email);
  }
  return { valid, invalid };
}
