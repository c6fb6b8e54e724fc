import type { CopyGroup } from "../en";

export const set: CopyGroup<"set"> = {
  aiMatchingPaused:
    "Dopasowywanie przez AI osiągnęło limit na ten miesiąc. Do następnego miesiąca prośby są dopasowywane w podstawowy sposób; nic nie zostaje utracone.",
  aiMatchingPausedToday:
    "Dopasowywanie przez AI jest wstrzymane do jutra: osiągnięto dzisiejszy limit. Do tego czasu prośby są dopasowywane w podstawowy sposób; nic nie zostaje utracone.",
};
