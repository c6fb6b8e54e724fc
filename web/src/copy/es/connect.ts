import type { CopyGroup } from "../en";

export const connect: CopyGroup<"connect"> = {
  slackDefaultTeam: "tu espacio de trabajo de Slack",
  loading: "Cargando la solicitud…",
  missing: "Esta solicitud no existe o ya no está disponible.",
  signInFirst: "Inicia sesión en Orvanet para responder a esta solicitud.",
  signIn: "Iniciar sesión",
  asks: (app: string, company: string): string => `${app} pide actuar en tu nombre en ${company}.`,
  explain:
    "Si lo permites, podrá leer tu trabajo y enviar solicitudes en tu nombre. No se permite nada hasta que tú lo elijas.",
  allow: (app: string): string => `Permitir ${app}`,
  deny: "Rechazar",
  allowed: (app: string): string => `${app} está conectada. Puedes cerrar esta página.`,
  denied: "Se rechazó la solicitud. Puedes cerrar esta página.",
  title: "Conectar una aplicación de IA",
  loadFailed: "No se pudo cargar esta solicitud. Comprueba la conexión y vuelve a intentarlo.",
  pageIntro: "Herramientas externas y aplicaciones de IA que trabajan con Orvanet para ti y tu empresa.",
  aiAppsTitle: "Aplicaciones de IA",
  aiAppsBody:
    "Cuando una aplicación de IA pide actuar en tu nombre, Orvanet abre una página que la nombra. No se permite nada hasta que lo permitas allí.",
  sourcesTitle: "Slack, Microsoft 365 y Google Workspace",
  sourcesBody: "Esta versión de Orvanet no puede conectar estos servicios. Desde aquí no se les envía nada.",
  directoryTitle: "Directorio de la empresa",
  directoryBody:
    "Esta versión de Orvanet no puede conectar un directorio de empresa. Invita a tu gente por correo electrónico en Personas → Configurar la empresa.",
  slackWaiting: (team: string): string =>
    `«${team}» de Slack espera la conexión. Esta versión de Orvanet no puede completarla; la solicitud caduca sola.`,
  outlookTitle: "Revisión diaria de Outlook",
  outlookBody:
    "Hay elementos de Outlook esperando tu revisión, pero Orvanet no puede acceder a Outlook desde aquí para mostrarlos.",
};
