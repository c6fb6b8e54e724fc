// The client's half of the service's API and the keeper of the device's sign-ins.
export * from "./types";
export { apiBase, clientName, connectedOnly, setTransport, setRequestBase } from "./config";
export { ApiError, apiRequest, request, reachable, revoke } from "./request";
export type { RequestInit } from "./request";
export * from "./endpoints";
export * from "./signin";
export {
  ADDING_MS,
  MAX_SIGN_INS,
  bootstrapSession,
  clearOnSessionChange,
  discardSession,
  dropSignIn,
  loadSession,
  nameCurrentSignIn,
  onCompanyChoice,
  onVerifiedEntry,
  parkSession,
  parseSignIns,
  resetVault,
  resumeIfAbandoned,
  resumeSignIn,
  sameSignIn,
  saveSession,
  setVaultDeps,
  signIns,
  validSession
} from "./vault";
export type { SessionCommands } from "./vault";
