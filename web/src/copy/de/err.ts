import type { CopyGroup } from "../en";

export const err: CopyGroup<"err"> = {
  generic: "Das hat nicht geklappt. Nichts ist verloren. Versuche es erneut.",
  unreachable: "Orvanet erreicht den Dienst nicht. Prüfe deine Verbindung und versuch es erneut.",
};
