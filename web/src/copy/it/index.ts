// Italiano. Registro: «tu», ovunque («tuo», «ti», «te»), mai «Lei». Tono da messaggistica di squadra:
// imperativo alla seconda persona nelle indicazioni («Scegli», «Riprova»), imperativo breve anche sui pulsanti
// («Salva», «Archivia»). Ciò che riguarda chi legge ha un testo proprio («L’hai presa in carico», «In carico a
// te»); mai un nome seguito da un verbo in terza persona al posto di «tu». Evita i participi che dipendono dal
// genere di chi legge («ti sei fatto carico»): la cronologia accorda con la richiesta («l’ha presa in carico»).
// Numeri sempre con plural() (./plural), «#» al posto del numero.
//
// Glossario (ogni gruppo lo segue):
//   Luoghi: My queue = «La mia coda», Sent = «Inviate», Talks = «Conversazioni», Brainstorm = «Brainstorming»,
//     Notetaker = «Note», Subjects = «Argomenti» (la mappa: «mappa degli argomenti»), People = «Persone»,
//     Archive = «Archivio», Connections = «Connessioni», Progress = «Avanzamento», Settings = «Impostazioni»
//   request = «richiesta», item = «elemento» (solo se non è una richiesta), subject = «argomento», queue = «coda»,
//   company = «azienda», owner = «responsabile» («essere responsabile di», «in carico a»), fallback = «sostituto»,
//   collaborator = «collaboratore esterno», talk = «conversazione», wrap-up = «riepilogo», task = «attività»,
//   claim = «prendere in carico», snooze = «rimandare», wake = «riprendere», done = «fatto».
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

const it: CopyTable = {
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

export default it;
