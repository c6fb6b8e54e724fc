import type { Copy } from "../en";
import { plural } from "./plural";

export const voice: Copy["voice"] = {
  notetakerSubtitle: "Nagraj spotkanie i otrzymaj notatki jako prywatne podsumowanie.",
  notetakerUnavailable: "Notatki ze spotkań nie są dostępne w tej wersji",
  notetakerNoService:
    "Nagrywanie spotkania wymaga usługi spotkań, z którą ta wersja Orvanet się nie łączy. Nic nie jest nagrywane.",
  startRecording: "Rozpocznij nagrywanie",
  howTitle: "Jak działają notatki ze spotkań",
  howStart: "Rozpocznij nagrywanie na początku spotkania; wszyscy uczestnicy zostaną o tym poinformowani.",
  howWrapup: "Po zakończeniu notatki przychodzą jako prywatne podsumowanie widoczne tylko dla ciebie.",
  howTasks: "Zadania z podsumowania stają się prośbami, które trafiają do właściwych osób.",
  members: (n) =>
    plural(n, {
      one: "Udział może wziąć # członek.",
      few: "Udział mogą wziąć # członkowie.",
      many: "Udział może wziąć # członków.",
      other: "Udział może wziąć # członka.",
    }),
  phaseRecording: "Trwa nagrywanie spotkania.",
  phaseFailed: "Nie udało się wysłać nagrania. Na tym urządzeniu nic nie zginęło.",
  wrapupTitle: "Podsumowanie rozmowy zewnętrznej",
  wrapupNoService:
    "Tego podsumowania nie można tu wczytać: rozmowy zewnętrzne wymagają usługi rozmów, z którą ta wersja Orvanet się nie łączy.",
  wrapupSubjectTitle: "Dodaj temat dla tej pracy",
  wrapupSubjectHint:
    "Jeśli rozmowa wymaga tematu, którego twoja firma jeszcze nie ma, dodaj go tutaj. Będziesz za niego odpowiadać.",
  subjectName: "Nazwa tematu",
  addSubject: "Dodaj temat",
  subjectNameMissing: "Nadaj tematowi nazwę.",
  subjectAdded: (name) => `„${name}” jest już na mapie. Odpowiadasz za niego.`,
  showOnMap: "Pokaż na mapie",
};
