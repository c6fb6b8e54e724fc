// Sign-in: the company question, the verified-address flow and the desktop hand-off page.
export { CompanyChoice, askWhichCompany } from "./CompanyChoice";
export { VerifiedEntryFlow, handleVerifiedEntry } from "./VerifiedEntryFlow";
export { DesktopSignInHandoff } from "./DesktopSignInHandoff";
