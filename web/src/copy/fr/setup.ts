import type { CopyGroup } from "../en";

export const setup: CopyGroup<"setup"> = {
  emailCardTitle: "Inviter par e-mail",
};
