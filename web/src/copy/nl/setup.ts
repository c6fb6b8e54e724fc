import type { CopyGroup } from "../en";

export const setup: CopyGroup<"setup"> = {
  emailCardTitle: "Uitnodigen per e-mail",
};
