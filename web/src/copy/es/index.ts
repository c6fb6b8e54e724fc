// Español. Tratamiento: «tú», en todas partes («tu», «te», «ti»), nunca «usted». Tono de mensajería de equipo:
// imperativo de tú en las indicaciones («Elige», «Inténtalo de nuevo»), infinitivo en los botones («Guardar»,
// «Archivar»). Lo que trata de quien lee tiene su propio texto («Te hiciste cargo», «A tu cargo»); nunca un
// nombre seguido de un verbo en tercera persona en lugar de «tú». El historial habla de la solicitud en
// femenino («la reenvió»). Cifras siempre con plural() (./plural), «#» en lugar del número.
//
// Glosario (todos los grupos lo siguen):
//   Secciones: My queue = «Mi cola», Sent = «Enviadas», Talks = «Conversaciones», Brainstorm = «Lluvia de ideas»,
//     Notetaker = «Notas», Subjects = «Temas» (el mapa: «mapa de temas»), People = «Personas», Archive = «Archivo»,
//     Connections = «Conexiones», Progress = «Progreso», Settings = «Ajustes»
//   request = «solicitud» (f.), item = «elemento» (solo si no es una solicitud), subject = «tema», queue = «cola»,
//   company = «empresa», owner = «responsable» («encargarse de», «a cargo de»), fallback = «suplente»,
//   collaborator = «colaborador externo», colleague = «compañero», talk = «conversación», wrap-up = «resumen»,
//   claim = «tomar» / «hacerse cargo», snooze = «posponer», wake = «retomar», done = «hecho/hecha»,
//   join link = «enlace para unirse».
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

const es: CopyTable = {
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

export default es;
