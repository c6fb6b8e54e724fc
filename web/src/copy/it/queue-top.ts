import type { Copy } from "../en";
import { plural } from "./plural";

export const queueTop: Copy["queueTop"] = {
  reviewsTitle: "Revisioni del team",
  reviewsCount: (n) =>
    plural(n, {
      one: "# risultato di agenti attende la tua revisione",
      other: "# risultati di agenti attendono la tua revisione",
    }),
  reviewsList: "Risultati di agenti in attesa della tua revisione",
  agentFallback: "Un agente",
  reviewBy: (agent) => `${agent} ha finito la sua parte`,
  review: "Rivedi",
  highlighted: "Preparato per te",
  showAll: (n) => `Mostra tutti e ${n}`,
  showFewer: "Mostra meno",
  setupTitle: (company) => `Configura ${company}`,
  setupProgress: (done, all) => plural(done, { one: `# di ${all} completato`, other: `# di ${all} completati` }),
  setupHide: "Nascondi l’elenco di configurazione",
  setupDone: "Configurazione completata. La tua azienda è pronta per le richieste.",
  stepDone: "Fatto",
  stepSubjects: "Aggiungi gli argomenti di cui ti occupi",
  stepSubjectsHint: "Le richieste ti raggiungono attraverso gli argomenti di cui sei responsabile.",
  stepSubjectsDone: (n) =>
    plural(n, { one: "Sei responsabile di # argomento.", other: "Sei responsabile di # argomenti." }),
  stepPeople: "Invita i tuoi colleghi",
  stepPeopleHint: "Invitali da Persone o condividi il link di accesso dell’azienda.",
  stepPeopleDone: (n) => plural(n, { one: "# collega è nell’azienda.", other: "# colleghi sono nell’azienda." }),
  stepRequest: "Invia una prima richiesta",
  stepRequestHint: "Scrivi a tutta l’azienda; Orvanet trova il responsabile.",
  stepRequestDone: (text) => `«${text}» ha trovato il suo argomento.`,
  stepConnections: "Collega Slack o Outlook",
  stepConnectionsHint: "Anche le richieste nate in altri strumenti possono arrivare qui.",
  stepTalks: "Avvia una conversazione con il tuo team",
  stepTalksHint: "Una conversazione si chiude con un riepilogo le cui attività diventano richieste assegnate.",
  openMap: "Apri la mappa",
  seeOnMap: "Vedilo sulla mappa",
  openConnections: "Apri Connessioni",
  openTalks: "Apri Conversazioni",
  stepUnavailable: "Non disponibile in questa versione di Orvanet.",
};
