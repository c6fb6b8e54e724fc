import type { CopyGroup } from "../en";

export const placement: CopyGroup<"placement"> = {
  failed: "Non è andato a buon fine. Non è cambiato nulla. Riprova.",
};
