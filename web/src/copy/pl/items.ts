import type { CopyGroup } from "../en";

export const items: CopyGroup<"items"> = {
  askAi: "Wróć do Zapytaj AI",
  pinNotSaved: "Ta zmiana nie jest jeszcze zapisana. Spróbuj zapisać ponownie.",
  orderTooLong: "Ręczna kolejność obsługuje do 500 zapisanych elementów. To przeniesienie nie zostało zastosowane.",
  orderNotSaved: "Twoja kolejność nie jest jeszcze zapisana.",
  replyNotSent: "Nie udało się wysłać tej odpowiedzi. Twój tekst i pliki nadal tu są.",
  editUnsentReply: "Edytuj niewysłaną odpowiedź",
};
