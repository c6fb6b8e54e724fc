import type { CopyGroup } from "../en";

export const connect: CopyGroup<"connect"> = {
  slackDefaultTeam: "swojej przestrzeni roboczej Slack",
  loading: "Wczytywanie prośby…",
  missing: "Ta prośba nie istnieje lub nie jest już dostępna.",
  signInFirst: "Zaloguj się do Orvanet, aby odpowiedzieć na tę prośbę.",
  signIn: "Zaloguj się",
  asks: (app: string, company: string): string => `${app} prosi o działanie w Twoim imieniu w firmie ${company}.`,
  explain: "Będzie mogła czytać Twoją pracę i wysyłać prośby w Twoim imieniu. Możesz ją później odłączyć w Połączeniach.",
  allow: (app: string): string => `Zezwól: ${app}`,
  deny: "Odmów",
  allowed: (app: string): string => `${app} jest połączona. Możesz zamknąć tę stronę.`,
  denied: "Prośba została odrzucona. Możesz zamknąć tę stronę."
};
