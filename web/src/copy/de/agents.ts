import type { CopyGroup } from "../en";

export const agents: CopyGroup<"agents"> = {
  title: "Agenten",
  none: "Für diese Firma arbeiten noch keine Agenten.",
  offline: "Agenten werden hier angezeigt, solange Orvanet verbunden ist."
};
