// The company actions' parts of Settings: one's own name and picture, and for admins the company's name, zone,
// delivery times, logo and the export of its records.
import { useCallback, useRef, useState } from "react";
import { trimText } from "@orvanet/shared";
import { copy } from "../../copy";
import { withSaveFeedback } from "../../ui/frame";
import type { ProfilePhoto } from "../../core/records/accounts";
import { Button, Icon, Notice, Select, TextField } from "../../ui";
import type { SettingsProps } from "./types";
import { failureText } from "../../core/api";

const IMAGE_TYPES: readonly ProfilePhoto["contentType"][] = ["image/png", "image/jpeg", "image/webp"];
const IMAGE_MAX = 5 * 1024 * 1024;
const TIME = /^([01]\d|2[0-3]):[0-5]\d$/;

/** A picture file as the service takes it, or null when it is of another kind or too large. */
export async function readPicture(file: File): Promise<ProfilePhoto | null> {
  const type = IMAGE_TYPES.find((t) => t === file.type);
  if (!type || file.size === 0 || file.size > IMAGE_MAX) return null;
  const bytes = new Uint8Array(await file.arrayBuffer());
  let binary = "";
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return { contentType: type, base64: btoa(binary) };
}

/** Delivery times typed as "09:00, 13:00": each valid, once, in order of the day; null when one is not a time. */
export function readWindows(text: string): string[] | null {
  const parts = text.split(/[\s,;]+/).filter((p) => p !== "");
  if (parts.length === 0 || parts.some((p) => !TIME.test(p))) return null;
  return [...new Set(parts)].sort();
}

type RunStatus = { tone: "success" | "error"; text: string; at?: string };

function useRun() {
  const [busy, setBusy] = useState<string | null>(null);
  const [status, setStatus] = useState<RunStatus | null>(null);
  const run = async (what: string, action: () => Promise<unknown>, done?: string) => {
    setBusy(what);
    setStatus(null);
    try {
      await action();
      if (done) setStatus({ tone: "success", text: done, at: what });
    } catch (error) {
      setStatus({ tone: "error", text: failureText(error), at: what });
    } finally {
      setBusy(null);
    }
  };
  const notice = (shown: RunStatus) => (
    <Notice tone={shown.tone} onDismiss={() => setStatus(null)}>
      {shown.text}
    </Notice>
  );
  const view = status ? notice(status) : null;
  // Stable, so that it runs when the outcome appears and not on every render after.
  const reveal = useCallback((el: HTMLDivElement | null) => el?.scrollIntoView?.({ block: "nearest" }), []);
  /** The outcome of `what`, beside the control that ran it, scrolled into sight in a short window. */
  const viewAt = (what: string) =>
    status && status.at === what ? (
      <div className="settings-company__outcome" ref={reveal}>
        {notice(status)}
      </div>
    ) : null;
  return { busy, run, view, viewAt, setStatus };
}

function PictureButtons({
  label,
  removeLabel,
  canRemove,
  busy,
  onPick,
  onRemove,
}: {
  label: string;
  removeLabel: string;
  canRemove: boolean;
  busy: boolean;
  onPick: (photo: ProfilePhoto | null) => void;
  onRemove: () => void;
}) {
  const input = useRef<HTMLInputElement>(null);
  return (
    <div className="ui-row">
      <input
        ref={input}
        type="file"
        accept={IMAGE_TYPES.join(",")}
        className="ui-visually-hidden"
        tabIndex={-1}
        aria-hidden="true"
        onChange={(e) => {
          const file = e.currentTarget.files?.[0];
          e.currentTarget.value = "";
          if (file) void readPicture(file).then(onPick);
        }}
      />
      <Button icon={<Icon name="attach" />} loading={busy} onClick={() => input.current?.click()}>
        {label}
      </Button>
      {canRemove ? (
        <Button variant="ghost" disabled={busy} onClick={onRemove}>
          {removeLabel}
        </Button>
      ) : null}
    </div>
  );
}

/** Under the profile: one's own name and picture. */
export function ProfileParts(props: SettingsProps) {
  const person = props.profilePerson;
  const [name, setName] = useState(person?.name ?? "");
  const { busy, run, view, setStatus } = useRun();
  const saveName = () => {
    const trimmed = trimText(name);
    if (trimmed === "" || trimmed.length > 80)
      return setStatus({ tone: "error", text: copy.companySettings.nameInvalid });
    if (props.onSaveName) void run("name", () => props.onSaveName!(trimmed), copy.companySettings.nameSaved);
  };
  const savePhoto = (photo: ProfilePhoto | null, done: string) => {
    if (props.onSavePhoto) void run("photo", () => props.onSavePhoto!(photo), done);
  };
  return (
    <div className="ui-stack settings-company">
      {props.onSaveName ? (
        <form
          className="settings-company__row"
          onSubmit={(e) => {
            e.preventDefault();
            saveName();
          }}
        >
          <TextField
            label={copy.companySettings.yourName}
            required
            value={name}
            maxLength={200}
            onChange={(e) => setName(e.currentTarget.value)}
          />
          <Button type="submit" loading={busy === "name"} disabled={trimText(name) === (person?.name ?? "")}>
            {copy.companySettings.saveName}
          </Button>
        </form>
      ) : null}
      {props.onSavePhoto ? (
        <div className="ui-stack">
          <span className="settings-company__label">{copy.companySettings.picture}</span>
          <span className="ui-muted">{copy.companySettings.pictureHint}</span>
          <PictureButtons
            label={copy.companySettings.choosePicture}
            removeLabel={copy.companySettings.removePicture}
            canRemove={Boolean(person?.avatarVersion)}
            busy={busy === "photo"}
            onPick={(photo) =>
              photo
                ? savePhoto(photo, copy.companySettings.pictureSaved)
                : setStatus({ tone: "error", text: copy.companySettings.pictureInvalid })
            }
            onRemove={() => savePhoto(null, copy.companySettings.pictureSaved)}
          />
          {props.profileDraft ? (
            <Notice
              tone="warning"
              live={false}
              actions={
                <Button
                  size="sm"
                  loading={busy === "photo"}
                  onClick={() => savePhoto(props.profileDraft!, copy.companySettings.pictureSaved)}
                >
                  {copy.shell.tryAgain}
                </Button>
              }
            >
              {copy.core.photoSaveFailed}
            </Notice>
          ) : null}
        </div>
      ) : null}
      {view}
    </div>
  );
}

function zones(current: string): string[] {
  let list: string[] = [];
  try {
    list = (Intl as unknown as { supportedValuesOf?: (key: string) => string[] }).supportedValuesOf?.("timeZone") ?? [];
  } catch {
    list = [];
  }
  return list.includes(current) ? list : [current, ...list];
}

/** Under the company: for admins its settings and logo, and the export. Starts afresh when the settings arrive. */
export function CompanyParts(props: SettingsProps) {
  const s = props.settings;
  return <CompanyForm key={`${s.id}|${s.name}|${s.timezone}|${s.batchWindows.join(",")}`} {...props} />;
}

function CompanyForm(props: SettingsProps) {
  const [name, setName] = useState(props.settings.name);
  const [timezone, setTimezone] = useState(props.settings.timezone);
  const [windows, setWindows] = useState(props.settings.batchWindows.join(", "));
  const [fieldError, setFieldError] = useState<{ name?: string; windows?: string }>({});
  const { busy, run, viewAt, setStatus } = useRun();
  if (!props.canManage) return null;

  const save = () => {
    const trimmed = trimText(name);
    const batchWindows = readWindows(windows);
    const errors = {
      ...(trimmed === "" || trimmed.length > 60 ? { name: copy.companySettings.companyNameInvalid } : {}),
      ...(batchWindows === null ? { windows: copy.companySettings.deliveryInvalid } : {}),
    };
    setFieldError(errors);
    if (errors.name || errors.windows || !props.onSave) return;
    void run("save", () => props.onSave!({ ...props.settings, name: trimmed, timezone, batchWindows: batchWindows! }));
  };

  return (
    <div className="ui-stack settings-company">
      {props.onSave ? (
        <form
          className="ui-stack"
          onSubmit={(e) => {
            e.preventDefault();
            save();
          }}
        >
          <TextField
            label={copy.companySettings.companyName}
            required
            value={name}
            error={fieldError.name}
            onChange={(e) => setName(e.currentTarget.value)}
          />
          <Select
            label={copy.companySettings.timezone}
            value={timezone}
            onChange={(e) => setTimezone(e.currentTarget.value)}
            options={zones(props.settings.timezone).map((zone) => ({ value: zone, label: zone.replace(/_/g, " ") }))}
          />
          <TextField
            label={copy.companySettings.deliveryTimes}
            required
            hint={copy.companySettings.deliveryHint}
            value={windows}
            error={fieldError.windows}
            onChange={(e) => setWindows(e.currentTarget.value)}
          />
          <div className="ui-row">
            <Button type="submit" variant="primary" loading={busy === "save"}>
              {copy.companySettings.saveCompany}
            </Button>
          </div>
          {viewAt("save")}
        </form>
      ) : null}
      {props.onSaveCompanyLogo ? (
        <div className="ui-stack">
          <span className="settings-company__label">{copy.companySettings.logo}</span>
          <span className="ui-muted">{copy.companySettings.pictureHint}</span>
          <PictureButtons
            label={copy.companySettings.chooseLogo}
            removeLabel={copy.companySettings.removeLogo}
            canRemove={Boolean(props.companyLogoVersion)}
            busy={busy === "logo"}
            onPick={(photo) =>
              photo
                ? void run("logo", () => props.onSaveCompanyLogo!(photo), copy.companySettings.logoSaved)
                : setStatus({ tone: "error", text: copy.companySettings.pictureInvalid, at: "logo" })
            }
            onRemove={() => void run("logo", () => props.onSaveCompanyLogo!(null), copy.companySettings.logoSaved)}
          />
          {viewAt("logo")}
        </div>
      ) : null}
      {props.onExport ? (
        <div className="ui-stack">
          <span className="settings-company__label">{copy.companySettings.exportTitle}</span>
          <span className="ui-muted">{copy.companySettings.exportBody}</span>
          <div className="ui-row">
            <Button
              icon={<Icon name="external" />}
              loading={busy === "export"}
              onClick={() => void run("export", () => props.onExport!())}
            >
              {busy === "export" ? copy.companySettings.exporting : copy.companySettings.exportButton}
            </Button>
          </div>
          {viewAt("export")}
        </div>
      ) : null}
    </div>
  );
}

/** The company actions Settings takes: everyone's own name and picture; for admins who are members, the rest. */
export function companySettingsActions(
  company: {
    renameSelf(name: string): Promise<void>;
    saveSelfPhoto(photo: ProfilePhoto | null): Promise<void>;
    saveCompanyLogo(photo: ProfilePhoto | null): Promise<void>;
    saveCompanySettings(settings: SettingsProps["settings"]): Promise<void>;
    exportCompany(): Promise<void>;
  },
  manager: boolean,
): Pick<SettingsProps, "onSaveName" | "onSavePhoto" | "onSaveCompanyLogo" | "onSave" | "onExport"> {
  return {
    onSaveName: (name) => company.renameSelf(name),
    onSavePhoto: (photo) => company.saveSelfPhoto(photo),
    ...(manager
      ? {
          onSaveCompanyLogo: (photo: ProfilePhoto | null) => company.saveCompanyLogo(photo),
          // Saving closes Settings: the frame's confirmation says it was saved.
          onSave: (settings: SettingsProps["settings"]) =>
            withSaveFeedback(() => company.saveCompanySettings(settings), copy.companySettings.companySaved),
          onExport: () => company.exportCompany(),
        }
      : {}),
  };
}
