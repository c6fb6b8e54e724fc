import type { CopyGroup } from "../en";

export const setup: CopyGroup<"setup"> = {
  emailCardTitle: "Bjud in via e-post",
};
