import type { CopyGroup } from "../en";

export const setup: CopyGroup<"setup"> = {
  emailCardTitle: "Invita via email",
};
