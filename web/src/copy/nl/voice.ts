import type { Copy } from "../en";
import { plural } from "./plural";

export const voice: Copy["voice"] = {
  notetakerSubtitle: "Neem een vergadering op en ontvang de notities als privéverslag.",
  notetakerUnavailable: "Vergadernotities zijn in deze versie niet beschikbaar",
  notetakerNoService:
    "Voor het opnemen van een vergadering is de vergaderdienst nodig, waarmee deze versie van Orvanet geen verbinding maakt. Er wordt niets opgenomen.",
  startRecording: "Opname starten",
  howTitle: "Zo werken vergadernotities",
  howStart: "Start de opname als de vergadering begint; iedereen die meedoet krijgt dat te horen.",
  howWrapup: "Na afloop komen de notities als privéverslag dat alleen jij ziet.",
  howTasks: "Taken in het verslag worden verzoeken die hun eigenaar vinden.",
  members: (n) => plural(n, { one: "# lid kan meedoen.", other: "# leden kunnen meedoen." }),
  phaseRecording: "Er wordt een vergadering opgenomen.",
  phaseFailed: "De opname kon niet worden verstuurd. Op dit apparaat is niets verloren gegaan.",
  wrapupTitle: "Verslag van een extern gesprek",
  wrapupNoService:
    "Dit verslag kan hier niet worden geladen: externe gesprekken hebben de gespreksdienst nodig, waarmee deze versie van Orvanet geen verbinding maakt.",
  wrapupSubjectTitle: "Een onderwerp voor dit werk toevoegen",
  wrapupSubjectHint:
    "Heeft het gesprek een onderwerp nodig dat je bedrijf nog niet heeft, voeg het dan hier toe. Jij wordt de eigenaar.",
  subjectName: "Naam van het onderwerp",
  addSubject: "Onderwerp toevoegen",
  subjectNameMissing: "Geef het onderwerp een naam.",
  subjectAdded: (name) => `“${name}” staat nu op de kaart. Jij bent de eigenaar.`,
  showOnMap: "Toon op de kaart",
};
