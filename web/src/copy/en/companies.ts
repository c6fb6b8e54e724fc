import { plural } from "./plural";
export const companies = {
  full: (limit: number): string =>
    plural(limit, {
      one: "This device already holds # company. Sign out of it first.",
      other: "This device already holds # companies. Sign out of one first.",
    }),
  vaultFull: "Secure storage on this device cannot hold another company. Sign out of one first.",
  backTo: (name?: string | null): string => (name ? `Back to ${name}` : "Back to your company"),
  needsYou: (name: string): string => `Something needs you in ${name}.`,
  notify: (company: string, title: string): string => `${company}: ${title}`,
};
