import type { CopyGroup } from "../en";

export const accounts: CopyGroup<"accounts"> = {
  signInCanceledCode: "Se canceló el inicio de sesión. Pide un código nuevo para intentarlo de nuevo.",
  signInCanceled: "Se canceló el inicio de sesión.",
  signInLinkInvalid: "Este enlace de inicio de sesión está incompleto o dañado. Pide uno nuevo.",
  signInOtherAccount:
    "Hay otra cuenta abierta en este dispositivo. Cierra primero su sesión para usar este enlace de inicio de sesión.",
  desktopLinkMismatch:
    "Este enlace de inicio de sesión pertenece a otro inicio de sesión. Usa el enlace del correo más reciente o pide uno nuevo.",
  chooseCompany: "¿Qué empresa quieres abrir?",
  cancel: "Cancelar",
  entryTitle: "¿Adónde quieres ir?",
  entryOpen: (name: string): string => `Abrir ${name}`,
  entryJoin: (name: string): string => `Unirte a ${name}`,
  entryNone: "Ninguna empresa usa todavía esta dirección. Pide a un compañero que te invite.",
  desktopHandoffTitle: "Continúa en la app de Orvanet",
  desktopHandoffBody: "Tu inicio de sesión termina en la app de Orvanet de este ordenador.",
  desktopHandoffOpen: "Abrir Orvanet",
  desktopHandoffInvalid:
    "Este enlace de inicio de sesión está incompleto. Pide un nuevo correo de inicio de sesión en la app de Orvanet.",
};
