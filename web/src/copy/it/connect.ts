import type { CopyGroup } from "../en";

export const connect: CopyGroup<"connect"> = {
  slackDefaultTeam: "questo workspace Slack",
  loading: "Caricamento della richiesta…",
  missing: "Questa richiesta non esiste o non è più disponibile.",
  signInFirst: "Accedi a Orvanet per rispondere a questa richiesta.",
  signIn: "Accedi",
  asks: (app: string, company: string): string => `${app} chiede di agire per te in ${company}.`,
  explain: "Potrà leggere il tuo lavoro e inviare richieste a tuo nome. Puoi scollegarla in seguito in Collegamenti.",
  allow: (app: string): string => `Consenti a ${app}`,
  deny: "Rifiuta",
  allowed: (app: string): string => `${app} è collegata. Puoi chiudere questa pagina.`,
  denied: "La richiesta è stata rifiutata. Puoi chiudere questa pagina."
};
