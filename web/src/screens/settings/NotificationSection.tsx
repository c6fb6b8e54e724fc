// What rings on this device, whether the system lets it ring, and the person's focus hours.
import { useEffect, useId, useState } from "react";
import { validFocusHours, type FocusHours } from "@orvanet/shared";
import { copy, useLanguage } from "../../copy";
import { failureText, type EmailNotificationPreferences, type EmailPreferences } from "../../core/api";
import { FOCUS_EVENT } from "../../core/records/accounts";
import type { NotificationPreferences } from "../../core/state";
import { notificationPermission, type NotificationPermissionState } from "../../shell/platform";
import { Button, Checkbox, Notice, Panel, TextField } from "../../ui";
import { Switch } from "../../ui/frame";
import { zoneHint } from "../conversation";

/** The service's calls for the person's e-mail preferences, which hold the focus hours. */
export interface EmailPreferenceCalls {
  load(): Promise<EmailNotificationPreferences>;
  save(preferences: EmailPreferences): Promise<EmailNotificationPreferences>;
}

export interface NotificationSectionProps {
  /** Null without a session: the focus hours then stay unloaded. */
  emailPreferences: EmailPreferenceCalls | null;
  /** The company's zone, whose clock the focus hours follow. */
  timezone: string;
  preferences: NotificationPreferences;
  onSave: (preferences: NotificationPreferences) => Promise<void>;
  /** The permission query; the request is made only from this section's button. */
  permission?: (request: boolean) => Promise<NotificationPermissionState>;
}

export function NotificationSection({
  emailPreferences,
  timezone,
  preferences,
  onSave,
  permission = notificationPermission,
}: NotificationSectionProps) {
  const [error, setError] = useState<string | null>(null);
  const [state, setState] = useState<NotificationPermissionState | "unknown">("unknown");
  const [asking, setAsking] = useState(false);

  useEffect(() => {
    let live = true;
    permission(false).then(
      (answer) => live && setState(answer),
      () => live && setState("unavailable"),
    );
    return () => {
      live = false;
    };
  }, [permission]);

  const save = (next: NotificationPreferences) => {
    setError(null);
    onSave(next).catch((e: unknown) => setError(failureText(e)));
  };

  const ask = async () => {
    setAsking(true);
    try {
      setState(await permission(true));
    } catch {
      setState("unavailable");
    } finally {
      setAsking(false);
    }
  };

  const permissionText =
    state === "granted"
      ? copy.settings.permissionGranted
      : state === "not-granted"
        ? copy.settings.permissionMissing
        : state === "unavailable"
          ? copy.settings.permissionUnavailable
          : copy.settings.permissionUnknown;

  return (
    <div className="ui-stack">
      <Panel title={copy.settings.notifications} level={3}>
        <div className="ui-stack">
          <Switch
            label={copy.settings.notifyEnabled}
            description={copy.settings.notifyEnabledHint}
            checked={preferences.enabled}
            onCheckedChange={(enabled) => save({ ...preferences, enabled })}
          />
          <Switch
            label={copy.settings.previews}
            description={copy.settings.previewsHint}
            checked={preferences.previews}
            disabled={!preferences.enabled}
            onCheckedChange={(previews) => save({ ...preferences, previews })}
          />
          <div className="settings-permission">
            <p className="ui-muted">{permissionText}</p>
            {state === "not-granted" ? (
              <Button onClick={() => void ask()} loading={asking}>
                {copy.settings.allowNotifications}
              </Button>
            ) : null}
          </div>
          {error ? <Notice tone="error">{error}</Notice> : null}
        </div>
      </Panel>
      <FocusHoursPanel calls={emailPreferences} timezone={timezone} />
    </div>
  );
}

const DEFAULT_FOCUS: FocusHours = { start: "09:00", end: "12:00", weekends: false };

function FocusHoursPanel({ calls, timezone }: { calls: EmailPreferenceCalls | null; timezone: string }) {
  const language = useLanguage();
  const zoneId = useId();
  const [stored, setStored] = useState<EmailPreferences | null>(null);
  const [on, setOn] = useState(false);
  const [draft, setDraft] = useState<FocusHours>(DEFAULT_FOCUS);
  const [status, setStatus] = useState<"loading" | "ready" | "saving" | "saved" | "failed">("loading");
  const [error, setError] = useState<string | null>(null);
  // Bumped by "Try again" after a failed load, to ask once more.
  const [attempt, setAttempt] = useState(0);

  useEffect(() => {
    if (!calls) return;
    let live = true;
    calls.load().then(
      (answer) => {
        if (!live) return;
        setStored(answer.preferences);
        const focus = validFocusHours(answer.preferences.focusHours);
        setOn(focus !== null);
        if (focus) setDraft(focus);
        setStatus("ready");
      },
      (e: unknown) => {
        if (!live) return;
        setError(failureText(e));
        setStatus("failed");
      },
    );
    return () => {
      live = false;
    };
  }, [calls, attempt]);

  const valid = !on || validFocusHours(draft) !== null;
  const save = async () => {
    if (!calls || !stored || !valid) return;
    setStatus("saving");
    setError(null);
    const focusHours = on ? validFocusHours(draft) : null;
    try {
      const answer = await calls.save({ ...stored, focusHours });
      setStored(answer.preferences);
      const saved = validFocusHours(answer.preferences.focusHours);
      // The controller's notification pass reads the focus hours from this event.
      window.dispatchEvent(new CustomEvent(FOCUS_EVENT, { detail: saved }));
      setStatus("saved");
    } catch (e) {
      setError(failureText(e));
      setStatus("ready");
    }
  };

  const zone = zoneHint(new Date().toISOString(), timezone, language);

  const edit = (patch: Partial<FocusHours>) => {
    setDraft((d) => ({ ...d, ...patch }));
    if (status === "saved") setStatus("ready");
  };

  return (
    <Panel title={copy.settings.focus} description={copy.settings.focusIntro} level={3}>
      {status === "loading" && calls ? (
        <p className="ui-muted" role="status">
          {copy.settings.focusLoading}
        </p>
      ) : status === "failed" ? (
        <Notice
          tone="error"
          actions={
            <Button
              size="sm"
              onClick={() => {
                setError(null);
                setStatus("loading");
                setAttempt((n) => n + 1);
              }}
            >
              {copy.shell.tryAgain}
            </Button>
          }
        >
          {error}
        </Notice>
      ) : (
        <form
          className="ui-stack"
          onSubmit={(e) => {
            e.preventDefault();
            void save();
          }}
        >
          <Switch
            label={copy.settings.focusOn}
            checked={on}
            onCheckedChange={(next) => {
              setOn(next);
              if (status === "saved") setStatus("ready");
            }}
          />
          {on ? (
            <>
              {/* Said once for both times, and only where the device's clock reads differently. */}
              {zone ? (
                <p className="ui-muted" id={zoneId}>
                  {zone}
                </p>
              ) : null}
              <div className="settings-times">
                <TextField
                  type="time"
                  label={copy.settings.focusStart}
                  required
                  aria-describedby={zone ? zoneId : undefined}
                  value={draft.start}
                  onChange={(e) => edit({ start: e.target.value })}
                />
                <TextField
                  type="time"
                  label={copy.settings.focusEnd}
                  required
                  aria-describedby={zone ? zoneId : undefined}
                  value={draft.end}
                  onChange={(e) => edit({ end: e.target.value })}
                  error={valid ? undefined : copy.settings.focusInvalid}
                />
              </div>
              <Checkbox
                label={copy.settings.focusWeekends}
                checked={draft.weekends}
                onChange={(e) => edit({ weekends: e.target.checked })}
              />
            </>
          ) : null}
          {error ? <Notice tone="error">{error}</Notice> : null}
          {status === "saved" ? <Notice tone="success">{copy.settings.focusSaved}</Notice> : null}
          <div className="ui-row">
            <Button type="submit" variant="primary" loading={status === "saving"} disabled={!valid || !stored}>
              {copy.settings.focusSave}
            </Button>
          </div>
        </form>
      )}
    </Panel>
  );
}
