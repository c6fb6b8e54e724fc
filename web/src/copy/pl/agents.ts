import type { CopyGroup } from "../en";

export const agents: CopyGroup<"agents"> = {
  title: "Agenci",
  none: "Dla tej firmy nie pracują jeszcze żadni agenci.",
  offline: "Agenci są widoczni tutaj, gdy Orvanet ma połączenie."
};
