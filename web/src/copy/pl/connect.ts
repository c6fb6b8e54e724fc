import type { CopyGroup } from "../en";

export const connect: CopyGroup<"connect"> = {
  slackDefaultTeam: "swojej przestrzeni roboczej Slack",
  loading: "Wczytywanie prośby…",
  missing: "Ta prośba nie istnieje lub nie jest już dostępna.",
  signInFirst: "Zaloguj się do Orvanet, aby odpowiedzieć na tę prośbę.",
  signIn: "Zaloguj się",
  asks: (app: string, company: string): string => `${app} prosi o działanie w twoim imieniu w firmie ${company}.`,
  explain:
    "Jeśli na to pozwolisz, będzie mogła czytać twoją pracę i wysyłać prośby w twoim imieniu. Nic nie jest dozwolone, dopóki tego nie wybierzesz.",
  allow: (app: string): string => `Zezwól: ${app}`,
  deny: "Odmów",
  allowed: (app: string): string => `${app} jest połączona. Możesz zamknąć tę stronę.`,
  denied: "Prośba została odrzucona. Możesz zamknąć tę stronę.",
  title: "Połącz aplikację AI",
  loadFailed: "Nie udało się wczytać tej prośby. Sprawdź połączenie i spróbuj ponownie.",
  pageIntro: "Zewnętrzne narzędzia i aplikacje AI, które pracują z Orvanet dla ciebie i twojej firmy.",
  aiAppsTitle: "Aplikacje AI",
  aiAppsBody:
    "Gdy aplikacja AI prosi o działanie w twoim imieniu, Orvanet otwiera stronę z jej nazwą. Nic nie jest dozwolone, dopóki tam na to nie pozwolisz.",
  sourcesTitle: "Slack, Microsoft 365 i Google Workspace",
  sourcesBody: "Ta wersja Orvanet nie może połączyć tych usług. Stąd nic do nich nie jest wysyłane.",
  directoryTitle: "Katalog firmy",
  directoryBody:
    "Ta wersja Orvanet nie może połączyć katalogu firmy. Zaproś swoich ludzi e-mailem w Osoby → Skonfiguruj firmę.",
  slackWaiting: (team: string): string =>
    `„${team}” ze Slacka czeka na połączenie. Ta wersja Orvanet nie może go dokończyć; prośba wygaśnie sama.`,
  outlookTitle: "Codzienny przegląd Outlooka",
  outlookBody:
    "Elementy z Outlooka czekają na twój przegląd, ale Orvanet nie może stąd połączyć się z Outlookiem, aby je pokazać.",
};
