// English. Register: plain second person ("you", "your"), short sentences, imperative hints ("Choose a subject"),
// buttons as verbs ("Save", "Mark done"). A line that can be about the reader has its own text ("You took this",
// "With you"); never a name put in front of a verb for the reader. Every count goes through plural() (./plural),
// with "#" where the number stands.
//
// Glossary (every group follows it, and every other language maps these words in its own index):
//   Places: "My queue", "Sent", "Talks", "Brainstorm", "Notetaker", "Subjects" (the map: "Subjects map"),
//     "People", "Archive", "Connections", "Progress", "Settings"
//   request = what a person writes to the company (on screen, work is called a request); item = only where the
//   thing may not be a request (counts, system errors); subject; queue; company; owner ("owns"); fallback;
//   collaborator; talk; wrap-up; claim ("take"); snooze; wake; done.
//
// English texts: the built-in table and the fallback for every other language. Each group is its own file;
// a new group is one file here, one in each language folder, and one line in each index.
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
// Box and work views
import { box } from "./box";
import { work } from "./work";
import { signin } from "./signin";
import { onboarding } from "./onboarding";
import { company } from "./company";
import { frame } from "./frame";
import { map } from "./map";
import { team } from "./team";
import { companySettings } from "./company-settings";
import { progress } from "./progress";
import { journey } from "./journey";
import { queueTop } from "./queue-top";
import { voice } from "./voice";

export const en = {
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

export type Copy = typeof en;

/** A translated table: any group or key may be missing and then reads in English. */
export type CopyTable = { [G in keyof Copy]?: { [K in keyof Copy[G]]?: Copy[G][K] } };

/** One group of a translated table. */
export type CopyGroup<G extends keyof Copy> = NonNullable<CopyTable[G]>;
