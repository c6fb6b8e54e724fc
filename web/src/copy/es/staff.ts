import type { CopyGroup } from "../en";

export const staff: CopyGroup<"staff"> = {
  title: "Consola del personal",
  signInFirst: "Inicia sesión con tu cuenta del personal para abrir la consola.",
  signIn: "Iniciar sesión",
  unavailable: "La consola del personal no está disponible en esta versión de Orvanet.",
};
