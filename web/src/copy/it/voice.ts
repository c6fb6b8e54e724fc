import type { Copy } from "../en";
import { plural } from "./plural";

export const voice: Copy["voice"] = {
  notetakerSubtitle: "Registra una riunione e ricevi le note come riepilogo privato.",
  notetakerUnavailable: "Le note delle riunioni non sono disponibili in questa versione",
  notetakerNoService:
    "Per registrare una riunione serve il servizio riunioni, a cui questa versione di Orvanet non si collega. Non viene registrato nulla.",
  startRecording: "Avvia registrazione",
  howTitle: "Come funzionano le note delle riunioni",
  howStart: "Avvia la registrazione all’inizio della riunione; tutti i partecipanti vengono avvisati.",
  howWrapup: "Alla fine, le note arrivano come riepilogo privato che vedi solo tu.",
  howTasks: "Le attività del riepilogo diventano richieste che trovano i loro responsabili.",
  members: (n) => plural(n, { one: "# membro può partecipare.", other: "# membri possono partecipare." }),
  phaseRecording: "È in corso la registrazione di una riunione.",
  phaseFailed: "La registrazione non è stata inviata. Su questo dispositivo non si è perso nulla.",
  wrapupTitle: "Riepilogo di una conversazione esterna",
  wrapupNoService:
    "Questo riepilogo non può essere caricato qui: le conversazioni esterne richiedono il servizio conversazioni, a cui questa versione di Orvanet non si collega.",
  wrapupSubjectTitle: "Aggiungi un argomento per questo lavoro",
  wrapupSubjectHint:
    "Se la conversazione richiede un argomento che la tua azienda non ha ancora, aggiungilo qui. Ne diventi responsabile.",
  subjectName: "Nome dell’argomento",
  addSubject: "Aggiungi argomento",
  subjectNameMissing: "Dai un nome all’argomento.",
  subjectAdded: (name) => `«${name}» ora è sulla mappa. Ne sei responsabile.`,
  showOnMap: "Mostralo sulla mappa",
};
