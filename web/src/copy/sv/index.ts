// Svenska. Tilltal: "du", överallt ("din", "dig"); aldrig "ni" som artighetsform. Ton som i en teamchatt:
// imperativ i anvisningar ("Välj", "Försök igen"), knappar som imperativ eller kort substantiv ("Spara",
// "Arkivera"). Det som gäller den som läser har en egen text ("Du tog detta", "Hos dig"); aldrig ett namn följt
// av ett verb i tredje person i stället för "du". Tal alltid genom plural() (./plural), "#" där talet står.
//
// Ordlista (varje grupp följer den):
//   Platser: My queue = "Min kö", Sent = "Skickade", Talks = "Samtal", Brainstorm = "Brainstorm",
//     Notetaker = "Anteckningar", Subjects = "Ämnen" (kartan: "ämneskartan"), People = "Personer", Archive = "Arkiv",
//     Connections = "Kopplingar", Progress = "Framsteg", Settings = "Inställningar"
//   request = "förfrågan" (pl. "förfrågningar"), item = "ärende" (bara när det inte gäller en förfrågan),
//   subject = "ämne", queue = "kö", company = "företag", owner = "ansvarig" / "ansvarar för" (aldrig "ägare"),
//   fallback = "reserv", collaborator = "gäst", talk = "samtal", wrap-up = "sammanfattning", claim = "ta",
//   snooze = "skjuta upp", wake = "väcka", done = "klar".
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

const sv: CopyTable = {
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

export default sv;
