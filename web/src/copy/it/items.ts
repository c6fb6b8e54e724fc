import type { CopyGroup } from "../en";

export const items: CopyGroup<"items"> = {
  askAi: "Torna a Chiedi all’IA",
  pinNotSaved: "Questa modifica non è ancora salvata. Riprova a salvare.",
  orderTooLong: "L’ordinamento manuale supporta fino a 500 elementi salvati. Questo spostamento non è stato applicato.",
  orderNotSaved: "Il tuo ordinamento non è ancora salvato.",
  replyNotSent: "Non è stato possibile inviare questa risposta. Il tuo testo e i tuoi file sono ancora qui.",
  editUnsentReply: "Modifica risposta non inviata",
};
