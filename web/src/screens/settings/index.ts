export { Settings } from "./Settings";
export { SettingsHost, WINDOWS, type SettingsHostProps } from "./SettingsHost";
export { NotificationSection, type NotificationSectionProps } from "./NotificationSection";
export type { SettingsCompanies, SettingsCompanyEntry, SettingsProps } from "./types";
