import type { CopyGroup } from "../en";

export const set: CopyGroup<"set"> = {
  aiMatchingPaused:
    "AI-matchningen har nått månadens gräns. Förfrågningar matchas på det enkla sättet till nästa månad; inget går förlorat.",
  aiMatchingPausedToday:
    "AI-matchningen är pausad till i morgon: dagens gräns är nådd. Förfrågningar matchas på det enkla sättet under tiden; inget går förlorat.",
};
