// Nederlands. Aanspreekvorm: "je/jij", overal ("je", "jouw", "jou"); nooit "u". Toon van een teamchat: gebiedende
// wijs in aanwijzingen ("Kies", "Probeer het opnieuw"), knoppen als infinitief ("Opslaan", "Archiveren").
// Wat over de lezer gaat, heeft een eigen tekst ("Je hebt dit opgepakt", "Bij jou"); nooit een naam met een
// werkwoord in de derde persoon in plaats van "je". Getallen altijd via plural() (./plural), "#" voor het getal.
//
// Woordenlijst (elke groep volgt deze):
//   Plekken: My queue = "Mijn wachtrij", Sent = "Verstuurd", Talks = "Gesprekken", Brainstorm = "Brainstorm",
//     Notetaker = "Notities", Subjects = "Onderwerpen" (de kaart: "onderwerpenkaart"), People = "Mensen",
//     Archive = "Archief", Connections = "Koppelingen", Progress = "Voortgang", Settings = "Instellingen"
//   request = "verzoek", item = "item" (alleen als het geen verzoek is), subject = "onderwerp", queue = "wachtrij",
//   company = "bedrijf", owner = "eigenaar" ("gaat over"), fallback = "vervanger", collaborator = "gast",
//   talk = "gesprek", wrap-up = "verslag", claim = "oppakken", snooze = "uitstellen", wake = "terughalen",
//   done = "afgerond".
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

const nl: CopyTable = {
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

export default nl;
