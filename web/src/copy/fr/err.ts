import type { CopyGroup } from "../en";

export const err: CopyGroup<"err"> = {
  generic: "Cela n’a pas fonctionné. Rien n’a été perdu. Réessayez.",
  unreachable: "Orvanet ne parvient pas à joindre le service. Vérifiez votre connexion, puis réessayez.",
};
