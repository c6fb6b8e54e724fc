import type { CopyGroup } from "../en";
import { plural } from "./plural";

export const map: CopyGroup<"map"> = {
  mapTitle: "Temas",
  mapIntro: "Adónde van las solicitudes y quién se encarga de ellas.",
  filter: "Filtrar temas",
  addSubject: "Añadir tema",
  editOwners: "Editar responsables",
  empty: "Aún no hay temas",
  emptyBody: "Añade el primer tema para que las solicitudes sepan adónde ir.",
  emptyMember: "Un administrador configura los temas de esta empresa.",
  noMatch: "Ningún tema coincide con este filtro.",
  tree: "Árbol de temas",
  owners: "Responsables",
  fallback: "Suplente",
  noOwners: "Aún sin responsable",
  noFallback: "Sin suplente",
  openCount: (n: number): string => plural(n, { one: "# abierta", other: "# abiertas" }),
  openWork: "Solicitudes abiertas",
  nothingOpen: "Aquí no hay nada abierto.",
  catchAll: "Tema general",
  catchAllHint: "Aquí llegan las solicitudes que no encajan en ningún tema.",
  pickSubject: "Elige un tema a la izquierda para ver sus responsables y solicitudes.",
  rename: "Cambiar nombre",
  move: "Mover",
  moveInto: "Mover a",
  topLevel: "Nivel superior",
  archive: "Archivar",
  archiveTitle: (name: string): string =>
    `¿Archivar «${name}»?`,
  checking: "Comprobando a qué afecta archivarlo…",
  archiveCounts: (open: number, done: number): string =>
    `${plural(open, { one: "# solicitud abierta", other: "# solicitudes abiertas" })} y ${plural(done, { one: "# solicitud terminada", other: "# solicitudes terminadas" })}.`,
  archiveInside: (n: number): string =>
    plural(n, { one: "Hay # tema dentro. Muévelo o archívalo primero.", other: "Hay # temas dentro. Muévelos o archívalos primero." }),
  archivePrivate: (n: number): string =>
    plural(n, { one: "Aquí hay # solicitud privada abierta que debe terminarse primero.", other: "Aquí hay # solicitudes privadas abiertas que deben terminarse primero." }),
  moveOpenTo: "Mover las solicitudes abiertas a",
  keepOpenHere: "Dejarlas aquí (legibles en Archivados)",
  confirmArchive: "Archivar tema",
  restore: "Restaurar",
  archived: "Archivados",
  inviteOwner: "Invitar a un responsable",
  email: "Correo electrónico",
  sendInvite: "Enviar invitación",
  invited: (email: string): string =>
    `Invitación enviada a ${email}.`,
  moveUp: (name: string): string =>
    `Subir ${name}`,
  moveDown: (name: string): string =>
    `Bajar ${name}`,
  decisionsTitle: "Esperando tu decisión",
  placementWants: (person: string, subject: string): string =>
    `${person} quiere encargarse de ${subject}`,
  placementNew: (person: string, subject: string): string =>
    `${person} propone un tema nuevo: ${subject}`,
  accept: "Aceptar",
  coOwn: "Compartir",
  decline: "Rechazar",
  splitLead: (subject: string): string =>
    `${subject} reúne tipos de trabajo distintos. Dividirlo en:`,
  createAll: "Crear todos",
  createOne: (name: string): string =>
    `Crear ${name}`,
  dismiss: "Descartar",
  offline: "Los cambios en el mapa necesitan conexión.",
  subjectName: "Nombre del tema",
  owner: "Responsable",
  nobodyYet: "Nadie todavía",
  inside: "Dentro de",
  create: "Crear tema",
  save: "Guardar",
  cancel: "Cancelar",
  close: "Cerrar",
  chooseWhere: "Elige adónde va esta solicitud",
  searching: "Buscando el tema adecuado…",
  chooseThis: (name: string): string =>
    `Enviar a ${name}`,
  suggested: (name: string): string =>
    `Tema nuevo sugerido: ${name}`,
  createSuggested: "Crearlo y enviar allí la solicitud",
  pickAnother: "Elegir otro",
  editorTitle: "Responsables",
  editorIntro: "Elige quién se encarga de cada tema, quién lo suple y cuándo llegan las novedades.",
  done: "Listo",
  addOwner: "Añadir responsable",
  removeOwner: (name: string): string =>
    `Quitar a ${name}`,
  primary: "Principal",
  saveOwners: "Guardar responsables",
  ownersSaved: "Responsables guardados.",
  offer: (name: string): string =>
    `${name} termina trabajo aquí a menudo.`,
  makeOwner: (name: string): string =>
    `Hacer responsable a ${name}`,
  cadence: "Entrega",
  cadenceCompany: "En los horarios de la empresa",
  cadenceHourly: "Cada hora",
  cadenceDaily: "Una vez al día",
  makeCatchAll: "Tema general para solicitudes que no encajan en nada",
  contextTitle: "En contexto",
  sentBy: (name: string): string =>
    `Enviada por ${name}`,
  notRouted: "Aún no está en un tema",
  chooseSubject: "Elegir un tema",
  siblings: "Temas cercanos",
  placementLine: (n: number): string =>
    plural(n, { one: "# persona nueva espera tu decisión sobre dónde encaja.", other: "# personas nuevas esperan tu decisión sobre dónde encajan." }),
  openMap: "Ver en el mapa",
  setupTitle: "Configurar la empresa",
  setupIntro: "Describe a qué se dedica la empresa y Orvanet sugiere temas. Puedes cambiarlos cuando quieras en el mapa.",
  setupDescribe: "¿A qué se dedica la empresa?",
  setupPlaceholder: "Ventas, atención al cliente, facturas y contratación",
  setupSuggest: "Sugerir temas",
  setupSuggesting: "Sugiriendo…",
  setupSuggestions: "Temas sugeridos",
  setupNone: "No se pudieron leer temas. Prueba a nombrarlos separados por comas.",
  setupAdd: "Añadir los temas elegidos",
  setupAdded: (n: number): string => plural(n, { one: "Se añadió # tema al mapa.", other: "Se añadieron # temas al mapa." }),
  setupExists: "Ya está en el mapa",
  sentByYou: "Enviada por ti"
};
