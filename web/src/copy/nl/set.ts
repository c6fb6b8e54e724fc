import type { CopyGroup } from "../en";

export const set: CopyGroup<"set"> = {
  aiMatchingPaused:
    "AI-toewijzing heeft de limiet van deze maand bereikt. Verzoeken worden tot volgende maand op de eenvoudige manier toegewezen; er gaat niets verloren.",
  aiMatchingPausedToday:
    "AI-toewijzing is gepauzeerd tot morgen: de limiet van vandaag is bereikt. Verzoeken worden intussen op de eenvoudige manier toegewezen; er gaat niets verloren.",
};
