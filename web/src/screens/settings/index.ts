export { emailPreferenceCalls, Settings } from "./Settings";
export { CompanyParts, ProfileParts, companySettingsActions, readPicture, readWindows } from "./CompanyParts";
export { SettingsHost, WINDOWS, type SettingsHostProps } from "./SettingsHost";
export { NotificationSection, type EmailPreferenceCalls, type NotificationSectionProps } from "./NotificationSection";
export type { SettingsCompanies, SettingsCompanyEntry, SettingsProps, SettingsSection } from "./types";
