import type { Copy } from "../en";
import { plural } from "./plural";

export const voice: Copy["voice"] = {
  notetakerSubtitle: "Spela in ett möte och få anteckningarna som en privat sammanfattning.",
  notetakerUnavailable: "Mötesanteckningar finns inte i den här versionen",
  notetakerNoService:
    "Att spela in ett möte kräver mötestjänsten, som den här versionen av Orvanet inte ansluter till. Inget spelas in.",
  startRecording: "Starta inspelning",
  howTitle: "Så fungerar mötesanteckningar",
  howStart: "Starta inspelningen när mötet börjar; alla som deltar får veta det.",
  howWrapup: "När mötet är slut kommer anteckningarna som en privat sammanfattning som bara du ser.",
  howTasks: "Uppgifter i sammanfattningen blir förfrågningar som hittar sina ansvariga.",
  members: (n) => plural(n, { one: "# medlem kan delta.", other: "# medlemmar kan delta." }),
  phaseRecording: "Ett möte spelas in.",
  phaseFailed: "Inspelningen kunde inte skickas. Inget gick förlorat på den här enheten.",
  wrapupTitle: "Sammanfattning av ett externt samtal",
  wrapupNoService:
    "Sammanfattningen kan inte läsas in här: externa samtal kräver samtalstjänsten, som den här versionen av Orvanet inte ansluter till.",
  wrapupSubjectTitle: "Lägg till ett ämne för det här arbetet",
  wrapupSubjectHint:
    "Behöver samtalet ett ämne som ditt företag inte har än, lägg till det här. Du blir ansvarig för det.",
  subjectName: "Ämnets namn",
  addSubject: "Lägg till ämne",
  subjectNameMissing: "Ge ämnet ett namn.",
  subjectAdded: (name) => `”${name}” finns nu på kartan. Du ansvarar för det.`,
  showOnMap: "Visa det på kartan",
};
