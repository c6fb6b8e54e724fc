// What the controller hands the settings sheet. Every action is a promise whose rejection the sheet shows.
import type { Area, CompanySettings, Person } from "@orvanet/shared";
import type { ProfilePhoto } from "../../core/records/accounts";
import type { NotificationPreferences, QueueDensity, RoutingMode } from "../../core/state";

export interface SettingsCompanyEntry {
  companyId: string;
  personId: string;
  name: string;
  current: boolean;
}

export interface SettingsCompanies {
  list: readonly SettingsCompanyEntry[];
  full: boolean;
  onSwitch: (company: SettingsCompanyEntry) => Promise<void>;
  onAdd?: () => Promise<void>;
  onCreate?: () => Promise<void>;
  /** Members: close Settings and add subjects instead. */
  onAddSubjects?: () => void;
}

/** The sections of Settings. */
export type SettingsSection = "profile" | "notifications" | "appearance" | "company" | "account";

export interface SettingsProps {
  openOn?: SettingsSection;
  /**
   * A language was chosen in this section: Settings shows it again after the client is drawn anew in that
   * language (null: the language did not change after all).
   */
  onLanguageChosen?: (section: SettingsSection | null) => void;
  matchingMode?: RoutingMode;
  profilePerson?: Person;
  people: readonly Person[];
  profileDraft?: ProfilePhoto | null;
  aiRoutingAvailable?: boolean;
  aiMatchingPaused?: boolean;
  onSavePhoto?: (photo: ProfilePhoto | null) => Promise<void>;
  onSaveCompanyLogo?: (photo: ProfilePhoto | null) => Promise<void>;
  companyLogoVersion?: string | null;
  onSaveName?: (name: string) => Promise<void>;
  recoveryNotice: string | null;
  accountLabel: string;
  onSignOut?: () => Promise<void>;
  companies?: SettingsCompanies;
  /** Used only to reach the service; never shown or logged. */
  sessionToken: string | null;
  notificationSettings: NotificationPreferences;
  onSaveNotifications: (preferences: NotificationPreferences) => Promise<void>;
  queueDensity: QueueDensity;
  onSaveQueueDensity: (value: QueueDensity) => Promise<void>;
  settings: CompanySettings;
  areas?: readonly Area[];
  restricted: boolean;
  canManage: boolean;
  onSave?: (settings: CompanySettings) => Promise<void>;
  onExport?: () => Promise<void>;
  onClose: () => void;
}
