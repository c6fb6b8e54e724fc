// Sign-in: the company question, the verified-address flow and the desktop hand-off page.
export { CompanyChoice, askWhichCompany } from "./CompanyChoice";
export { VerifiedEntryFlow, handleVerifiedEntry } from "./VerifiedEntryFlow";
export { DesktopSignInHandoff } from "./DesktopSignInHandoff";
export { SignIn, type SignInProps, type SignInProvider } from "./SignIn";
export { OpeningCompany, ActionProgress, type OpeningCompanyProps } from "./OpeningCompany";
export {
  CompanyDialog,
  CompanyButton,
  type CompanyDialogProps,
  type CompanyButtonProps,
  type CompanyEntry,
} from "./CompanyDialog";
export { CompanyMenu, companyEntries, deviceAccountProps, type CompanyMenuProps } from "./CompanyMenu";
export { AccountSection, type AccountSectionProps, type DeviceCompanies } from "./AccountSection";
