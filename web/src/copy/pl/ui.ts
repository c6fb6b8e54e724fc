import type { CopyGroup } from "../en";

export const ui: CopyGroup<"ui"> = {
  close: "Zamknij",
  dismiss: "Odrzuć",
  optional: "Opcjonalne",
  working: "Trwa przetwarzanie…",
  loading: "Wczytywanie…",
  cancel: "Anuluj",
  failed: "To się nie udało. Spróbuj ponownie.",
  clear: "Wyczyść",
  required: "Wymagane",
};
