import type { CopyGroup } from "../en";
import { plural } from "./plural";

export const core: CopyGroup<"core"> = {
  persistIncomplete: "No se sobrescribirá el trabajo guardado con datos incompletos.",
  persistVersion:
    "Este trabajo guardado necesita otra versión de Orvanet. Se ha conservado; usa la versión de la aplicación correspondiente o contacta con soporte.",
  persistMigrationUnverified: "No se pudo verificar la migración de la cuenta guardada. Inténtalo de nuevo.",
  persistLegacyQuarantined:
    "Se ha guardado aparte una copia de seguridad antigua del espacio de trabajo porque no se puede verificar su conexión con la empresa. No se ha subido. Contacta con soporte para recuperarla.",
  secureUnreadable: "Los datos guardados de forma segura no se pueden leer. Tus datos se han conservado.",
  secureVersion:
    "Los datos guardados antiguos necesitan una versión compatible de Orvanet. Tus datos se han conservado.",
  secureTwoCopies:
    "Se encontraron dos copias guardadas distintas. Ambas se han conservado; contacta con soporte antes de continuar.",
  secureUnconfirmed:
    "El almacenamiento seguro no pudo confirmar la copia guardada. Tus datos originales se han conservado.",
  feedbackDismiss: "Cerrar confirmación",
  saving: "Guardando…",
  savedHere: "Guardado en este dispositivo",
  draftWorkspaceClosed: "El espacio de borradores se ha cerrado.",
  draftWorkspaceChanged: "El espacio de borradores ha cambiado.",
  bootSignInFailed: "No se pudo completar el inicio de sesión.",
  bootStorageFailed: "No se pudo abrir el almacenamiento seguro.",
  bootTryAgainHint: "Inténtalo de nuevo.",
  keyringUnlockToSignIn: "Desbloquea tu llavero (Secret Service) para iniciar sesión.",
  keyringUnlockStore:
    "Desbloquea tu llavero (Secret Service) para abrir Orvanet. Los archivos existentes se han conservado.",
  keyringUnavailable: "Tu llavero (Secret Service) no está disponible.",
  keyringNoDefault:
    "Tu llavero (Secret Service) no tiene una colección predeterminada donde guardar la clave de Orvanet. Crea una en tu gestor de llaveros, como «Contraseñas y claves», o expón una base de datos en los ajustes de Secret Service de KeePassXC, y vuelve a intentarlo.",
  bootPreserved: "Tu trabajo guardado se ha conservado.",
  updateWorkChanged:
    "Tu trabajo cambió mientras se preparaba la actualización. Inténtalo de nuevo cuando termines de editar.",
  updateInstallFailed: "No se pudo instalar la actualización. Tu trabajo se ha mantenido.",
  draftOtherAccount: "Este borrador pertenece a otra cuenta.",
  noAccess: "Ya no tienes acceso a este elemento.",
  replyNotSaved: "Esta respuesta no está guardada en este dispositivo. Mantén Orvanet abierto e inténtalo de nuevo.",
  secureStorageFailed: "El almacenamiento seguro de sesiones no pudo confirmar este cambio. Inténtalo de nuevo.",
  secureSessionUnavailable: "El almacenamiento seguro de sesiones solo está disponible en la aplicación de Orvanet.",
  signInExpiredCode: "Ese inicio de sesión ha caducado. Pide un código nuevo.",
  uploadFailedShort: "Ese archivo no se subió.",
  photoSaveFailed: "No se pudo guardar tu foto. Inténtalo de nuevo.",
  logoSaveFailed: "No se pudo guardar el logotipo de la empresa. Inténtalo de nuevo.",
  actionNotSaved: "Esta acción no está guardada en este dispositivo. Mantén Orvanet abierto e inténtalo de nuevo.",
  actionIncomplete: "Esta acción guardada está incompleta. Revisa el elemento e inténtalo de nuevo.",
  itemChanged: "Este elemento ha cambiado. Revísalo antes de intentarlo de nuevo.",
  signInExpiredWork: "Tu sesión ha caducado. Tu trabajo sin enviar está guardado en este dispositivo.",
  notifyTitle: "Orvanet",
  notifyTitleUrgent: "Orvanet · Urgente",
  notifyWaiting: (n) =>
    plural(n, {
      one: "# novedad te espera. Abre Orvanet para leerla.",
      other: "# novedades te esperan. Abre Orvanet para leerlas.",
    }),
  notifyArrived: (n) => plural(n, { one: "Ha llegado # elemento nuevo", other: "Han llegado # elementos nuevos" }),
  notifyCompleted: (n) =>
    plural(n, {
      one: "Se ha terminado # solicitud que enviaste",
      other: "Se han terminado # solicitudes que enviaste",
    }),
  notifyReplies: (n) => plural(n, { one: "# respuesta nueva", other: "# respuestas nuevas" }),
  notifyMentions: (n) => plural(n, { one: "# mención", other: "# menciones" }),
  notifyHanded: (n) =>
    plural(n, {
      one: "# solicitud que enviaste ha cambiado de responsable",
      other: "# solicitudes que enviaste han cambiado de responsable",
    }),
  attachmentTooLarge:
    "Este archivo es demasiado grande para guardarlo en este dispositivo hasta que se envíe. No se adjuntó nada.",
  recordFull:
    "Tu trabajo guardado ha alcanzado el límite de tamaño de este dispositivo, así que tus últimos cambios no se pudieron guardar. Lo guardado antes sigue igual; mantén Orvanet abierto y quita los adjuntos que aún no se han enviado para hacer sitio.",
  updateNotHandedOver:
    "La actualización no se instaló. Vuelve a intentarlo o actualiza Orvanet con tu gestor de paquetes. Tu trabajo se ha mantenido.",
};
