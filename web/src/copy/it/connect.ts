import type { CopyGroup } from "../en";

export const connect: CopyGroup<"connect"> = {
  slackDefaultTeam: "questo workspace Slack",
  loading: "Caricamento della richiesta…",
  missing: "Questa richiesta non esiste o non è più disponibile.",
  signInFirst: "Accedi a Orvanet per rispondere a questa richiesta.",
  signIn: "Accedi",
  asks: (app: string, company: string): string => `${app} chiede di agire per te in ${company}.`,
  explain:
    "Se lo consenti, potrà leggere il tuo lavoro e inviare richieste a tuo nome. Nulla è consentito finché non lo scegli tu.",
  allow: (app: string): string => `Consenti a ${app}`,
  deny: "Rifiuta",
  allowed: (app: string): string => `${app} è collegata. Puoi chiudere questa pagina.`,
  denied: "La richiesta è stata rifiutata. Puoi chiudere questa pagina.",
  title: "Collega un’app di IA",
  loadFailed: "Non è stato possibile caricare questa richiesta. Controlla la connessione e riprova.",
  pageIntro: "Strumenti esterni e app di IA che lavorano con Orvanet per te e la tua azienda.",
  aiAppsTitle: "App di IA",
  aiAppsBody:
    "Quando un’app di IA chiede di agire per te, Orvanet apre una pagina che la nomina. Nulla è consentito finché non lo consenti lì.",
  sourcesTitle: "Slack, Microsoft 365 e Google Workspace",
  sourcesBody: "Questa versione di Orvanet non può collegare questi servizi. Da qui non viene inviato loro nulla.",
  directoryTitle: "Rubrica aziendale",
  directoryBody:
    "Questa versione di Orvanet non può collegare una rubrica aziendale. Invita i tuoi colleghi via email da Persone → Configura l’azienda.",
  slackWaiting: (team: string): string =>
    `«${team}» di Slack è in attesa di essere collegato. Questa versione di Orvanet non può completare il collegamento; la richiesta scade da sola.`,
  outlookTitle: "Controllo giornaliero di Outlook",
  outlookBody:
    "Alcuni elementi di Outlook attendono il tuo controllo, ma da qui Orvanet non può raggiungere Outlook per mostrarli.",
};
