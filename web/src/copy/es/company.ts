import type { CopyGroup } from "../en";

export const company: CopyGroup<"company"> = {
  mapNotRefreshed:
    "Guardado. Aún no se ha podido actualizar el mapa de la empresa; se pondrá al día con la próxima sincronización.",
  createdAsRecorded: (name: string): string => `Creado como «${name}», el nombre de tu primer intento.`,
  adminsOnlyRemove: "Solo los administradores de la empresa pueden quitar personas.",
  settingsNotLoaded: "La configuración de la empresa todavía se está cargando. Inténtalo de nuevo en un momento.",
  downloadFailed: "No se pudo guardar el archivo en Descargas / Orvanet. Revisa la carpeta e inténtalo de nuevo.",
  emailsInvalid: (list: string): string => `Revisa estas direcciones: ${list}`,
  emailsNone: "Escribe al menos una dirección de correo.",
};
