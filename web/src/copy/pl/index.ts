// Polski. Forma zwracania się: nieformalne „ty” (2. osoba liczby pojedynczej), wszędzie; zaimki małą literą
// („twój”, „ciebie”, „ci”), nigdy „Pan/Pani” ani „Państwo”. Polecenia w trybie rozkazującym („Wybierz”,
// „Spróbuj ponownie”), przyciski tak samo. Unikaj form zależnych od płci czytelnika („jesteś zalogowany”):
// wybieraj czas teraźniejszy, bezosobowe „-no/-to” albo rzeczownik. Historia prośby jest w czasie teraźniejszym
// („Ada przejmuje prośbę”, „Przejmujesz prośbę”), bo nie znamy płci osoby. Co dotyczy czytelnika, ma własny
// tekst; nigdy imię + czasownik w 3. osobie zamiast „ty”. Imion nie odmieniamy: stawiaj je po dwukropku
// („Odpowiada: Ada”). Liczby zawsze przez plural() (./plural): formy one (1), few (2–4, 22–24…),
// many (0, 5–21, 25…) i other (ułamki), „#” w miejscu liczby.
//
// Słowniczek (każda grupa się go trzyma):
//   Miejsca: My queue = „Moja kolejka”, Sent = „Wysłane”, Talks = „Rozmowy”, Brainstorm = „Burza mózgów”,
//     Notetaker = „Notatki”, Subjects = „Tematy” (mapa: „mapa tematów”), People = „Osoby”, Archive = „Archiwum”,
//     Connections = „Połączenia”, Progress = „Postępy”, Settings = „Ustawienia”; nawigacja = „Sekcje”
//   request = „prośba”, item = „element” (tylko gdy nie chodzi o prośbę), subject = „temat”,
//   queue = „kolejka”, company = „firma”, owner = „osoba odpowiedzialna” / „odpowiedzialni”, „odpowiadać za”
//   (nigdy „właściciel”), fallback = „zastępstwo”, collaborator = „gość”, colleague = „współpracownik”,
//   talk = „rozmowa”, wrap-up = „podsumowanie”, claim = „przejąć”, snooze = „odłożyć”, wake = „wznowić”,
//   done = „zrobione” (stan i przycisk), finished = „zakończone” (Postępy).
import type { CopyTable } from "../en";
import { core } from "./core";
import { shell } from "./shell";
import { companies } from "./companies";
import { err } from "./err";
import { talks } from "./talks";
import { done } from "./done";
import { askAi } from "./ask-ai";
import { agents } from "./agents";
import { items } from "./items";
import { people } from "./people";
import { accounts } from "./accounts";
import { placement } from "./placement";
import { set } from "./set";
import { setup } from "./setup";
import { subjects } from "./subjects";
import { suggestion } from "./suggestion";
import { connect } from "./connect";
import { staff } from "./staff";
import { ui } from "./ui";
import { conversation } from "./conversation";
import { settings } from "./settings";
import { map } from "./map";
import { team } from "./team";
import { companySettings } from "./company-settings";
import { progress } from "./progress";
import { journey } from "./journey";
import { queueTop } from "./queue-top";
import { voice } from "./voice";
// Box and work views
import { box } from "./box";
import { work } from "./work";
import { signin } from "./signin";
import { onboarding } from "./onboarding";
import { company } from "./company";
import { frame } from "./frame";

const pl: CopyTable = {
  core,
  shell,
  companies,
  err,
  talks,
  done,
  askAi,
  agents,
  items,
  people,
  accounts,
  placement,
  set,
  setup,
  subjects,
  suggestion,
  connect,
  staff,
  ui,
  conversation,
  settings,
  box,
  work,
  signin,
  onboarding,
  company,
  frame,
  map,
  team,
  companySettings,
  progress,
  journey,
  queueTop,
  voice,
};

export default pl;
