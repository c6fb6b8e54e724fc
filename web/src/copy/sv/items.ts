import type { CopyGroup } from "../en";

export const items: CopyGroup<"items"> = {
  askAi: "Tillbaka till Fråga AI",
  pinNotSaved: "Ändringen är inte sparad än. Försök spara igen.",
  orderTooLong: "Manuell ordning stöder upp till 500 sparade ärenden. Flytten genomfördes inte.",
  orderNotSaved: "Din ordning är inte sparad än.",
  replyNotSent: "Svaret kunde inte skickas. Din text och dina filer finns kvar.",
  editUnsentReply: "Redigera osänt svar",
};
