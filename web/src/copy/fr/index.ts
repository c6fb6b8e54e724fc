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
  voice
};

export default fr;
