import type { Copy } from "../en";
import { plural } from "./plural";

export const queueTop: Copy["queueTop"] = {
  reviewsTitle: "Przeglądy zespołu",
  reviewsCount: (n) =>
    plural(n, {
      one: "# wynik agenta czeka na twój przegląd",
      few: "# wyniki agentów czekają na twój przegląd",
      many: "# wyników agentów czeka na twój przegląd",
      other: "# wyniku agentów czeka na twój przegląd",
    }),
  reviewsList: "Wyniki agentów czekające na twój przegląd",
  agentFallback: "Agent",
  reviewBy: (agent) => `${agent} zakończył swoją część`,
  review: "Przejrzyj",
  highlighted: "Przygotowane dla ciebie",
  showAll: (n) => `Pokaż wszystkie (${n})`,
  showFewer: "Pokaż mniej",
  setupTitle: (company) => `Skonfiguruj ${company}`,
  setupProgress: (done, all) =>
    plural(done, {
      one: `Gotowe: # z ${all}`,
      few: `Gotowe: # z ${all}`,
      many: `Gotowe: # z ${all}`,
      other: `Gotowe: # z ${all}`,
    }),
  setupHide: "Ukryj listę konfiguracji",
  setupDone: "Konfiguracja zakończona. Twoja firma jest gotowa na prośby.",
  stepDone: "Gotowe",
  stepSubjects: "Dodaj tematy, którymi się zajmujesz",
  stepSubjectsHint: "Prośby trafiają do ciebie przez tematy, za które odpowiadasz.",
  stepSubjectsDone: (n) =>
    plural(n, {
      one: "Odpowiadasz za # temat.",
      few: "Odpowiadasz za # tematy.",
      many: "Odpowiadasz za # tematów.",
      other: "Odpowiadasz za # tematu.",
    }),
  stepPeople: "Zaproś współpracowników",
  stepPeopleHint: "Zaproś ich w sekcji Osoby albo udostępnij link do dołączenia do firmy.",
  stepPeopleDone: (n) =>
    plural(n, {
      one: "W firmie jest # współpracownik.",
      few: "W firmie są # współpracownicy.",
      many: "W firmie jest # współpracowników.",
      other: "W firmie jest # współpracownika.",
    }),
  stepRequest: "Wyślij pierwszą prośbę",
  stepRequestHint: "Napisz do całej firmy; Orvanet znajdzie właściwą osobę.",
  stepRequestDone: (text) => `„${text}” trafiło do swojego tematu.`,
  stepConnections: "Połącz Slacka lub Outlooka",
  stepConnectionsHint: "Prośby z innych narzędzi też mogą tu trafiać.",
  stepTalks: "Rozpocznij rozmowę z zespołem",
  stepTalksHint: "Rozmowa kończy się podsumowaniem, którego zadania stają się prośbami.",
  openMap: "Otwórz mapę",
  seeOnMap: "Zobacz na mapie",
  openConnections: "Otwórz Połączenia",
  openTalks: "Otwórz Rozmowy",
  stepUnavailable: "Niedostępne w tej wersji Orvanet.",
};
