// Français. Registre : « vous », partout (« votre », « vos »), jamais « tu ». Ton d’une messagerie d’équipe :
// impératif en « vous » pour les consignes (« Choisissez », « Réessayez »), infinitif sur les boutons
// (« Enregistrer », « Terminer »). Ce qui concerne la personne qui lit a son propre texte (« Vous l’avez prise en
// charge », « Vous en êtes responsable ») ; jamais un nom suivi d’un verbe à la troisième personne pour « vous ».
// L’historique parle de la demande au féminin (« l’a prise en charge »). Espace avant « : ? ! ». Nombres toujours
// par plural() (./plural), « # » à la place du nombre ; 0 et 1 prennent la forme « one ».
//
// Glossaire (chaque groupe s’y tient) :
//   Espaces : My queue = « Ma file », Sent = « Envoyées », Talks = « Discussions », Brainstorm = « Brainstorming »,
//     Notetaker = « Prise de notes », Subjects = « Sujets » (la carte : « carte des sujets »), People = « Personnes »,
//     Archive = « Archives », Connections = « Connexions », Progress = « Avancement », Settings = « Réglages »
//   request = « demande » (f.), item = « élément » (seulement hors demande), subject = « sujet », queue = « file »,
//   company = « entreprise », owner = « responsable » (« être responsable de »), fallback = « suppléant »,
//   collaborator = « collaborateur externe », admin = « administrateur », talk = « discussion »,
//   wrap-up = « synthèse », claim = « prendre en charge », snooze = « mettre en pause », wake = « reprendre »,
//   done = « terminé(e) », join link = « lien d’invitation ».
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

const fr: CopyTable = {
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

export default fr;
