// Meeting notes and outside wrap-ups as this build offers them: no meeting or talk service is
// reached, so each page says so and offers only what works here.
import { plural } from "./plural";
export const voice = {
  notetakerSubtitle: "Record a meeting and get its notes as a private wrap-up.",
  notetakerUnavailable: "Meeting notes are not available in this version",
  notetakerNoService:
    "Recording a meeting needs the meeting service, which this version of Orvanet does not connect to. Nothing is recorded.",
  startRecording: "Start recording",
  howTitle: "How meeting notes work",
  howStart: "Start recording when the meeting begins; everyone taking part is told.",
  howWrapup: "When it ends, the notes arrive as a private wrap-up that only you see.",
  howTasks: "Tasks in the wrap-up become requests that find their owners.",
  members: (n: number): string => plural(n, { one: "# member can take part.", other: "# members can take part." }),
  phaseRecording: "A meeting is being recorded.",
  phaseFailed: "The recording could not be sent. Nothing was lost on this device.",
  wrapupTitle: "Wrap-up of an outside conversation",
  wrapupNoService:
    "This wrap-up cannot be loaded here: outside conversations need the talk service, which this version of Orvanet does not connect to.",
  wrapupSubjectTitle: "Add a subject for this work",
  wrapupSubjectHint:
    "If the conversation needs a subject your company does not have yet, add it here. You become its owner.",
  subjectName: "Subject name",
  addSubject: "Add subject",
  subjectNameMissing: "Give the subject a name.",
  subjectAdded: (name: string): string => `“${name}” is on the map now. You own it.`,
  showOnMap: "Show it on the map",
};
