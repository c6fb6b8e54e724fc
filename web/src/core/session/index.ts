// The device's sign-ins: the session vault and the calls that open, park, resume and drop them.
export {
  ADDING_MS,
  bootstrapSession,
  clearOnSessionChange,
  discardSession,
  dropSignIn,
  loadSession,
  nameCurrentSignIn,
  onCompanyChoice,
  onVerifiedEntry,
  parkSession,
  resetVault,
  resumeIfAbandoned,
  resumeSignIn,
  saveSession,
  signIns,
} from "./vault";
export { chooseSignIn, openVerifiedCompany, redeemSignIn } from "./sign-in";
export { MAX_SIGN_INS, parseSignIns, sameSignIn, validSession } from "../records/sign-ins";
export {
  beforeDesktopSignInAdoption,
  clearPendingSignIn,
  desktopAuth,
  desktopSignIn,
  listenDesktopSignIn,
} from "./desktop-sign-in";
export { onOpenCompany, openCompany, setWatchDeps, watchOtherCompanies, type HeldCompany } from "./companies";
export type { SignIn } from "../records/sign-ins";
export { vaultWording } from "./vault-wording";
