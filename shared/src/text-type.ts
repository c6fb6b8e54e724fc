// The kind of work a text asks for, judged from its words; the device and the service type a request alike.
import type { ItemType } from "./records";

function normalise(text: string): string {
  return text
    .normalize("NFKD")
    .replace(/\p{M}+/gu, "")
    .toLowerCase()
    .replace(/[^\p{L}\p{N}?]+/gu, " ")
    .trim();
}

// Phrases in normalised form, in the product's languages.
const FYI =
  /(^| )(fyi|for your information|heads up|just so you know|no action needed|no action required|for kannedom|zur info|zur kenntnis|pour info|pour information|para tu informacion|para su informacion|per tua informazione|per informazione|do wiadomosci|ter info|ter informatie)( |$)/;
const DECISION =
  /(^| )(decide|decides|decided|deciding|decision|approve|approval|sign off|should we|which option|beslut|besluta|godkann|godkanna|entscheiden|entscheidung|genehmigen|freigabe|decider|approuver|decidere|decisione|approvare|decidir|aprobar|decyzja|zdecydowac|zatwierdzic|beslissen|beslissing|goedkeuren)( |$)/;
const POLITE_REQUEST = /^(can|could|would|will) (you|someone|somebody|anyone)( |$)/;
const QUESTION_WORD =
  /^(who|what|when|where|why|how|which|vem|vad|nar|varfor|hur|wer|was|wann|warum|wie|welche|qui|quand|pourquoi|comment|chi|cosa|quando|dove|perche|come|quien|cuando|donde|por que|como|kto|kiedy|gdzie|dlaczego|wat|wanneer|waar|waarom|hoe)( |$)/;

/** The kind of work a text asks for, judged from its words. */
export function classifyText(body: string): ItemType {
  const text = normalise(body);
  if (FYI.test(text)) return "fyi";
  if (DECISION.test(text)) return "decision";
  if (POLITE_REQUEST.test(text)) return "request";
  if (text.endsWith("?") || QUESTION_WORD.test(text)) return "question";
  return "request";
}
