import type { CopyGroup } from "../en";

export const askAi: CopyGroup<"askAi"> = {
  review: "Tillbaka till granskningen",
  title: "Fråga AI",
  close: "Stäng",
  unavailable: "Fråga AI är inte tillgängligt för det här företaget än.",
  reviewPreparation: "Granska förberedelsen",
  promptLabel: "Vad behöver du?",
  promptPlaceholder: "Beskriv med några ord vad du behöver",
  instead: "Du kan ändå göra om texten till en förfrågan: Orvanet skickar den till rätt person.",
  aboutSubject: (name: string): string => `Om ${name}`,
  aboutItem: (title: string): string => `Om ”${title}”`,
  startRequest: "Starta en förfrågan",
  startTalk: "Starta ett samtal",
  readyTitle: "Redo för granskning",
  untitled: "Förfrågan utan titel",
};
