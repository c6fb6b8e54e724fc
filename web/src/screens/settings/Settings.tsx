// The settings sheet: the person's profile, what rings, how the queue and the window look, the company and the
// account. The session token reaches the service only; it is never rendered.
import { useMemo, useState, useSyncExternalStore } from "react";
import { LANGUAGES, isLanguage } from "@orvanet/shared";
import { copy, setLanguage, useLanguage } from "../../copy";
import type { ChosenDensity } from "../../core/state";
import {
  getThemePreference,
  setThemePreference,
  subscribeTheme,
  themePreference,
  type ThemePreference,
} from "../../shell/theme";
import { Notice, Panel, Select, Sheet } from "../../ui";
import { PersonAvatar, SegmentedControl, Tabs } from "../../ui/frame";
import { CompanyParts, ProfileParts } from "./CompanyParts";
import { AccountSection as DeviceAccount } from "../sign-in";
import { NotificationSection, type EmailPreferenceCalls } from "./NotificationSection";
import type { SettingsProps, SettingsSection as Section } from "./types";
import "./settings.css";
import { failureText, getEmailNotificationPreferences, saveEmailNotificationPreferences } from "../../core/api";

function AppearanceSection({
  density,
  onDensity,
  onLanguageChosen,
}: {
  density: ChosenDensity;
  onDensity: (value: ChosenDensity) => Promise<void>;
  onLanguageChosen?: (section: Section | null) => void;
}) {
  const language = useLanguage();
  const theme = useSyncExternalStore(subscribeTheme, getThemePreference, getThemePreference);
  const [error, setError] = useState<string | null>(null);
  const run = (work: Promise<unknown>) => {
    setError(null);
    work.catch((e: unknown) => setError(failureText(e)));
  };
  return (
    <Panel title={copy.settings.appearance} level={3}>
      <div className="ui-stack">
        <SegmentedControl
          label={copy.settings.density}
          labelVisible
          value={density}
          onValueChange={(value) => run(onDensity(value === "list" ? "list" : "compact"))}
          options={[
            { value: "list", label: copy.settings.densityList },
            { value: "compact", label: copy.settings.densityCompact },
          ]}
        />
        <SegmentedControl
          label={copy.settings.theme}
          labelVisible
          value={theme}
          onValueChange={(value) => void setThemePreference(themePreference(value) as ThemePreference)}
          options={[
            { value: "system", label: copy.settings.themeSystem },
            { value: "light", label: copy.settings.themeLight },
            { value: "dark", label: copy.settings.themeDark },
          ]}
        />
        <Select
          label={copy.settings.language}
          value={language}
          onChange={(e) => {
            const next = e.target.value;
            if (!isLanguage(next)) return;
            // The client is drawn anew in the new language; Settings comes back here.
            onLanguageChosen?.("appearance");
            run(
              setLanguage(next).catch((e: unknown) => {
                onLanguageChosen?.(null);
                throw e;
              }),
            );
          }}
          options={LANGUAGES.map((l) => ({ value: l.code, label: l.name }))}
        />
        {error ? <Notice tone="error">{error}</Notice> : null}
      </div>
    </Panel>
  );
}

function ProfileSection(props: SettingsProps) {
  const person = props.profilePerson;
  return (
    <Panel title={copy.settings.profile} level={3}>
      <div className="settings-profile">
        <PersonAvatar person={person} size="xl" decorative />
        <div>
          <p className="settings-profile__name">{person?.name}</p>
          <p className="ui-muted">{person?.email}</p>
        </div>
      </div>
      {/* ---- slot: name and picture (company actions: onSaveName, onSavePhoto, profileDraft) ---- */}
      <ProfileParts {...props} />
    </Panel>
  );
}

function CompanySection(props: SettingsProps) {
  return (
    <Panel title={copy.settings.company} level={3}>
      <dl className="settings-facts">
        <dt>{copy.settings.company}</dt>
        <dd>{props.settings.name}</dd>
      </dl>
      {/* ---- slot: company settings, logo and export (company actions: onSave, onSaveCompanyLogo, onExport) ---- */}
      <CompanyParts {...props} />
    </Panel>
  );
}

function AccountSection(props: SettingsProps) {
  return (
    <Panel title={copy.settings.account} level={3}>
      <div className="ui-stack">
        <div>
          <p className="ui-muted">{copy.settings.signedInAs}</p>
          <p className="settings-profile__name">{props.accountLabel}</p>
        </div>
        {props.recoveryNotice ? (
          <Notice tone="warning" live={false}>
            {props.recoveryNotice}
          </Notice>
        ) : null}
        {/* ---- slot: sign-out and the companies on this device (gates: onSignOut, companies) ---- */}
        <DeviceAccount
          companyName={props.settings.name}
          {...(props.companies ? { companies: props.companies } : {})}
          {...(props.onSignOut ? { onSignOut: props.onSignOut } : {})}
        />
      </div>
    </Panel>
  );
}

/** The e-mail preference calls of the session with this bearer. */
export function emailPreferenceCalls(token: string): EmailPreferenceCalls {
  return {
    load: () => getEmailNotificationPreferences(token),
    save: (preferences) => saveEmailNotificationPreferences(token, preferences),
  };
}

export function Settings(props: SettingsProps) {
  const [section, setSection] = useState<Section>(
    props.openOn === "company" && props.restricted ? "profile" : (props.openOn ?? "notifications"),
  );
  const token = props.sessionToken;
  const emailPreferences = useMemo(() => (token ? emailPreferenceCalls(token) : null), [token]);
  const tabs = [
    { value: "profile", label: copy.settings.profile, content: <ProfileSection {...props} /> },
    {
      value: "notifications",
      label: copy.settings.notifications,
      content: (
        <NotificationSection
          emailPreferences={emailPreferences}
          timezone={props.settings.timezone}
          preferences={props.notificationSettings}
          onSave={props.onSaveNotifications}
        />
      ),
    },
    {
      value: "appearance",
      label: copy.settings.appearance,
      content: (
        <AppearanceSection
          density={props.queueDensity}
          onDensity={props.onSaveQueueDensity}
          onLanguageChosen={props.onLanguageChosen}
        />
      ),
    },
    ...(props.restricted
      ? []
      : [{ value: "company", label: copy.settings.company, content: <CompanySection {...props} /> }]),
    { value: "account", label: copy.settings.account, content: <AccountSection {...props} /> },
  ];
  return (
    <Sheet
      open
      onOpenChange={(open) => !open && props.onClose()}
      title={copy.settings.title}
      size="lg"
      className="settings-sheet"
    >
      <Tabs
        label={copy.settings.sectionsLabel}
        tabs={tabs}
        value={section}
        onValueChange={(v) => setSection(v as Section)}
      />
    </Sheet>
  );
}
