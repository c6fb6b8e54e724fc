// What rings on this device, whether the system lets it ring, and the person's focus hours.
import { useEffect, useId, useRef, useState } from "react";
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

/** How long a typed time rests before it is saved. */
const TYPING_PAUSE_MS = 600;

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
  // Every valid change is saved, as the switches above are: a switch at once, a typed time after a short pause.
  // Saves run one after another with the latest choice; a change still waiting is saved when the panel goes.
  const storedRef = useRef(stored);
  storedRef.current = stored;
  const latest = useRef<{ on: boolean; draft: FocusHours }>({ on, draft });
  const waiting = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const chain = useRef<Promise<void>>(Promise.resolve());
  const mounted = useRef(true);
  const save = (choice: { on: boolean; draft: FocusHours }) => {
    const focusHours = choice.on ? validFocusHours(choice.draft) : null;
    if (!calls || (choice.on && focusHours === null)) return;
    if (mounted.current) {
      setStatus("saving");
      setError(null);
    }
    chain.current = chain.current.then(async () => {
      const base = storedRef.current;
      if (!base) return;
      try {
        const answer = await calls.save({ ...base, focusHours });
        storedRef.current = answer.preferences;
        const saved = validFocusHours(answer.preferences.focusHours);
        // The controller's notification pass reads the focus hours from this event.
        window.dispatchEvent(new CustomEvent(FOCUS_EVENT, { detail: saved }));
        if (!mounted.current) return;
        setStored(answer.preferences);
        if (waiting.current === undefined) setStatus("saved");
      } catch (e) {
        if (!mounted.current) return;
        setError(failureText(e));
        setStatus("ready");
      }
    });
  };
  const change = (next: { on: boolean; draft: FocusHours }, pause: number) => {
    latest.current = next;
    clearTimeout(waiting.current);
    waiting.current = undefined;
    if (status === "saved") setStatus("ready");
    if (next.on && validFocusHours(next.draft) === null) return;
    waiting.current = setTimeout(() => {
      waiting.current = undefined;
      save(latest.current);
    }, pause);
  };
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      if (waiting.current === undefined) return;
      clearTimeout(waiting.current);
      waiting.current = undefined;
      save(latest.current);
    };
  }, []); // eslint-disable-line react-hooks/exhaustive-deps

  const zone = zoneHint(new Date().toISOString(), timezone, language);

  const edit = (patch: Partial<FocusHours>) => {
    const next = { ...draft, ...patch };
    setDraft(next);
    change({ on, draft: next }, TYPING_PAUSE_MS);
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
            change(latest.current, 0);
          }}
        >
          <Switch
            label={copy.settings.focusOn}
            checked={on}
            onCheckedChange={(next) => {
              setOn(next);
              change({ on: next, draft }, 0);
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
          <p className="ui-muted" role="status">
            {status === "saving" ? copy.settings.focusSaving : status === "saved" ? copy.settings.focusSaved : ""}
          </p>
        </form>
      )}
    </Panel>
  );
}
