// The device's sign-ins: the session vault and the calls that open, park, resume and drop them.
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
  validSession,
} from "./vault";
export type { SessionCommands } from "./vault";
export {
  beforeDesktopSignInAdoption,
  clearPendingSignIn,
  desktopAuth,
  desktopSignIn,
  listenDesktopSignIn,
} from "./desktop-sign-in";
export { onOpenCompany, openCompany, setWatchDeps, watchOtherCompanies, type HeldCompany } from "./companies";
export type { SignIn } from "../api/types";
