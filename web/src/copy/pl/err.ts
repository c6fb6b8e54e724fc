import type { CopyGroup } from "../en";

export const err: CopyGroup<"err"> = {
  generic: "Nie udało się. Nic nie zostało utracone. Spróbuj ponownie.",
  unreachable: "Orvanet nie może połączyć się z usługą. Sprawdź połączenie i spróbuj ponownie.",
};
