import type { CopyGroup } from "../en";

export const setup: CopyGroup<"setup"> = {
  emailCardTitle: "Per E-Mail einladen",
};
