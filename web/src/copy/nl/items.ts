import type { CopyGroup } from "../en";

export const items: CopyGroup<"items"> = {
  askAi: "Terug naar AI vragen",
  pinNotSaved: "Deze wijziging is nog niet opgeslagen. Probeer opnieuw op te slaan.",
  orderTooLong: "Handmatig ordenen ondersteunt maximaal 500 opgeslagen items. Deze verplaatsing is niet toegepast.",
  orderNotSaved: "Je volgorde is nog niet opgeslagen.",
  replyNotSent: "Dit antwoord kon niet worden verzonden. Je tekst en bestanden staan er nog.",
  editUnsentReply: "Niet-verzonden antwoord bewerken",
};
