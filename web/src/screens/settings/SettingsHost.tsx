// Settings as the frame shows it: the controller's values and the saves of this device's own preferences.
import type { CompanySettings, Person } from "@orvanet/shared";
import { copy } from "../../copy";
import type { SessionClient } from "../../core/api";
import { getLegacyRecoveryNotice, save } from "../../core/persist";
import { notificationPreferences } from "../../core/records/notification-preferences";
import type { State, Store } from "../../core/state";
import { Settings } from "./Settings";
import type { SettingsProps } from "./types";

/** The company's delivery windows before its settings have arrived. */
export const WINDOWS: readonly string[] = ["09:00", "13:00", "16:30"];

export interface SettingsHostProps extends Partial<Omit<SettingsProps, "onClose">> {
  store: Store;
  /** The visible state. */
  state: State;
  client: SessionClient | null;
  companyId: string;
  /** Company id and person id joined by a colon. */
  accountKey: string;
  me: Person | undefined;
  collaborator: boolean;
  isAdmin: boolean;
  onClose: () => void;
}

export function SettingsHost({
  store,
  state,
  client,
  companyId,
  accountKey,
  me,
  collaborator,
  isAdmin,
  onClose,
  ...rest
}: SettingsHostProps) {
  const saveRecord = async () => {
    const current = store.get();
    await save(current, current.cursor);
  };
  const stored = state.queueView?.[accountKey];
  const settings: CompanySettings = state.settings ?? {
    id: companyId,
    name: state.companyName ?? copy.shell.productName,
    timezone: state.timezone,
    batchWindows: [...WINDOWS],
  };
  return (
    <Settings
      people={state.people}
      profilePerson={me}
      profileDraft={state.profilePhotoDraft ?? null}
      matchingMode={state.routingMode}
      aiRoutingAvailable={state.aiRoutingAvailable}
      aiMatchingPaused={state.aiMatchingPaused}
      companyLogoVersion={state.companyLogoVersion ?? null}
      recoveryNotice={getLegacyRecoveryNotice()}
      accountLabel={`${me?.name ?? ""} · ${state.companyName ?? copy.shell.yourCompany}`}
      sessionToken={client?.token ?? null}
      notificationSettings={notificationPreferences(state.notificationPreferences)}
      onSaveNotifications={async (preferences) => {
        store.set({ notificationPreferences: preferences });
        await saveRecord();
      }}
      queueDensity={stored === "list" ? "list" : "compact"}
      onSaveQueueDensity={async (value) => {
        store.set((s) => ({
          queueView: { ...(s.queueView ?? {}), [accountKey]: value, [`${accountKey}:posts`]: value },
        }));
        await saveRecord();
      }}
      settings={settings}
      areas={state.areas}
      restricted={collaborator}
      canManage={isAdmin && !collaborator}
      {...rest}
      onClose={onClose}
    />
  );
}
