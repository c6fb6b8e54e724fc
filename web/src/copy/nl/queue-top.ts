import type { Copy } from "../en";
import { plural } from "./plural";

export const queueTop: Copy["queueTop"] = {
  reviewsTitle: "Teambeoordelingen",
  reviewsCount: (n) =>
    plural(n, {
      one: "# resultaat van agents wacht op je beoordeling",
      other: "# resultaten van agents wachten op je beoordeling",
    }),
  reviewsList: "Resultaten van agents die op je beoordeling wachten",
  agentFallback: "Een agent",
  reviewBy: (agent) => `${agent} heeft zijn deel afgerond`,
  review: "Beoordelen",
  highlighted: "Voor je voorbereid",
  showAll: (n) => `Alle ${n} tonen`,
  showFewer: "Minder tonen",
  setupTitle: (company) => `${company} inrichten`,
  setupProgress: (done, all) => plural(done, { one: `# van ${all} klaar`, other: `# van ${all} klaar` }),
  setupHide: "Inrichtingslijst verbergen",
  setupDone: "Inrichting klaar. Je bedrijf is klaar voor verzoeken.",
  stepDone: "Klaar",
  stepSubjects: "Voeg de onderwerpen toe waar jij voor zorgt",
  stepSubjectsHint: "Verzoeken bereiken je via de onderwerpen die van jou zijn.",
  stepSubjectsDone: (n) => plural(n, { one: "# onderwerp is van jou.", other: "# onderwerpen zijn van jou." }),
  stepPeople: "Nodig je collega's uit",
  stepPeopleHint: "Nodig ze uit via Mensen, of deel de deelnamelink van het bedrijf.",
  stepPeopleDone: (n) =>
    plural(n, { one: "# collega zit in het bedrijf.", other: "# collega’s zitten in het bedrijf." }),
  stepRequest: "Verstuur een eerste verzoek",
  stepRequestHint: "Schrijf aan het hele bedrijf; Orvanet vindt de eigenaar.",
  stepRequestDone: (text) => `“${text}” heeft zijn onderwerp gevonden.`,
  stepConnections: "Koppel Slack of Outlook",
  stepConnectionsHint: "Verzoeken die in andere tools beginnen, kunnen ook hier aankomen.",
  stepTalks: "Begin een gesprek met je team",
  stepTalksHint: "Een gesprek eindigt met een verslag waarvan de taken verzoeken worden.",
  openMap: "Kaart openen",
  seeOnMap: "Bekijk op de kaart",
  openConnections: "Koppelingen openen",
  openTalks: "Gesprekken openen",
  stepUnavailable: "Niet beschikbaar in deze versie van Orvanet.",
};
