import type { CopyGroup } from "../en";
import { plural } from "./plural";

export const team: CopyGroup<"team"> = {
  inviteCardBody:
    "Tus compañeros reciben un correo con un enlace para unirse. Elige qué pueden ver y de qué temas se encargan.",
  peopleSearch: "Buscar personas",
  peopleCount: (n: number): string => plural(n, { one: "# persona", other: "# personas" }),
  peopleEmpty: "Aún no hay nadie",
  peopleEmptyBody: "Invita a tus compañeros para que les lleguen las solicitudes.",
  peopleNoMatch: "Nadie coincide con esta búsqueda.",
  inviteTitle: "Invitar personas",
  inviteEmails: "Direcciones de correo",
  inviteEmailsHint: "Una por línea o separadas por comas.",
  accessKind: "Acceso",
  member: "Miembro",
  memberHint: "Ve toda la empresa.",
  collaborator: "Colaborador externo",
  collaboratorHint: "Solo ve los temas que elijas.",
  canSee: "Temas que puede ver",
  willOwn: "Temas de los que se encargará",
  sendInvites: "Enviar invitaciones",
  sending: "Enviando…",
  invitedCount: (n: number): string =>
    n === 0
      ? "Todos están ya en la empresa."
      : plural(n, { one: "Se invitó a # persona.", other: "Se invitó a # personas." }),
  adminBadge: "Admin",
  invitedBadge: "Invitado",
  removedBadge: "Retirado",
  you: "tú",
  personActions: (name: string): string => `Acciones para ${name}`,
  makeAdmin: "Hacer administrador",
  unmakeAdmin: "Quitar derechos de administrador",
  changeAccess: "Cambiar acceso",
  removePerson: "Quitar de la empresa",
  removeTitle: (name: string): string => `¿Quitar a ${name} de la empresa?`,
  removeBody:
    "Sus sesiones terminan al instante. Sus solicitudes abiertas pasan a los demás responsables de sus temas.",
  confirmRemove: "Quitar",
  accessTitle: (name: string): string => `Acceso de ${name}`,
  saveAccess: "Guardar acceso",
  chooseSubjects: "Elige al menos un tema.",
  joinTitle: "Enlace para unirse",
  joinBody: (company: string): string => `Quien abra este enlace puede pedir unirse a ${company}.`,
  joinNone: "Aún no hay enlace para unirse.",
  joinCreate: "Crear enlace para unirse",
  joinRenew: "Crear un enlace nuevo",
  joinCopy: "Copiar enlace",
  joinCopied: "Enlace copiado.",
  joinFailed: "No se pudo cargar el enlace para unirse. Revisa la conexión e inténtalo de nuevo.",
  joinAskAdmin: "Pide a un administrador que cree un enlace para unirse.",
};
