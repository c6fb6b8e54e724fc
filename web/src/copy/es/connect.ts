import type { CopyGroup } from "../en";

export const connect: CopyGroup<"connect"> = {
  slackDefaultTeam: "tu espacio de trabajo de Slack",
  loading: "Cargando la solicitud…",
  missing: "Esta solicitud no existe o ya no está disponible.",
  signInFirst: "Inicia sesión en Orvanet para responder a esta solicitud.",
  signIn: "Iniciar sesión",
  asks: (app: string, company: string): string => `${app} pide actuar en tu nombre en ${company}.`,
  explain: "Podrá leer tu trabajo y enviar solicitudes en tu nombre. Puedes desconectarla más tarde en Conexiones.",
  allow: (app: string): string => `Permitir ${app}`,
  deny: "Rechazar",
  allowed: (app: string): string => `${app} está conectada. Puedes cerrar esta página.`,
  denied: "Se rechazó la solicitud. Puedes cerrar esta página."
};
