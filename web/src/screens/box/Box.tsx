// The Box: one request to the whole company. The text stays until it is saved; a failed save shows the error
// with "Try saving again", never an empty box.
import { BODY_MAX, localDate, localMinutes, parseWindow, trimText, type Visibility } from "@orvanet/shared";
import { useCallback, useEffect, useId, useMemo, useRef, useState, type ReactNode } from "react";
import { copy, getLanguage } from "../../copy";
import type { RouteOutcome, Submission } from "../../core/actions";
import { dueDay, type DueChoice } from "../../core/records/items";
import type { ComposerDraft, DraftFile } from "../../core/state";
import { Button, Checkbox, Dialog, Icon, IconButton, KeyCombo, Notice, Select, TextArea, TextField } from "../../ui";
import { SegmentedControl } from "../../ui/frame";
import "./box.css";
import { failureText } from "../../core/api";
import { choiceInZone } from "../conversation";
import { useStorageStatus } from "../../core/persist/use-storage-status";

export interface BoxArea {
  id: string;
  /** The subject's path. */
  name: string;
  ownerName: string | null;
  ownerNames: string[];
}

export interface BoxProps {
  /** True while a receipt is shown: closing waits until the record is saved. */
  guardReceiptStorage?: boolean;
  timezone: string;
  /** The receipt of the request just sent. */
  liveReceipt?: ReactNode;
  firstRequest?: boolean;
  examples?: readonly string[];
  toCompany?: string;
  initialDraft?: ComposerDraft | null;
  /** Stores the draft; throws when its files could not be kept. */
  onDraftChange: (draft: ComposerDraft | null, immediate?: boolean) => Promise<void> | void;
  onFlushDraft?: () => Promise<void> | void;
  onShowReceipt?: () => void;
  onRetrySave: () => Promise<void>;
  attachmentsEnabled: boolean;
  dictationEnabled?: boolean;
  maxAttachmentBytes: number;
  areas?: readonly BoxArea[];
  people?: readonly string[];
  onStartOther?: (kind: "talk" | "brainstorm", text: string) => void;
  onSubmit: (body: string, urgent: boolean, files: DraftFile[], due: DueChoice, visibility: Visibility) => Submission;
  onAnswer: (areaId: string) => Promise<RouteOutcome>;
  onClose: () => void;
  /** The clock (tests pass a fixed one). */
  now?: () => number;
}

const END_OF_DAY = parseWindow("17:00")!;
const COUNTER_FROM = BODY_MAX - 400;

// The size in the screen language's own unit words.
function sizeText(bytes: number): string {
  const mega = bytes >= 1024 * 1024;
  const value = mega ? bytes / (1024 * 1024) : Math.max(1, bytes / 1024);
  return new Intl.NumberFormat(getLanguage(), {
    style: "unit",
    unit: mega ? "megabyte" : "kilobyte",
    maximumFractionDigits: mega ? 1 : 0,
  }).format(value);
}

function readBase64(file: File): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => {
      const text = typeof reader.result === "string" ? reader.result : "";
      const comma = text.indexOf(",");
      resolve(comma >= 0 ? text.slice(comma + 1) : "");
    };
    reader.onerror = () => reject(reader.error ?? new Error("unreadable"));
    reader.readAsDataURL(file);
  });
}

/**
 * The due choices that still name a future 17:00 today. They follow the company's calendar: where it is not the
 * computer's, each day choice names the day it means and the zone.
 */
export function dueOptions(
  now: number,
  timezone: string,
  language = getLanguage(),
): { value: string; label: string }[] {
  const day = (choice: DueChoice, label: string, weekday = true) =>
    choiceInZone(label, dueDay(choice, now, timezone), now, timezone, language, weekday);
  const options = [
    { value: "auto", label: copy.box.dueAuto },
    { value: "today", label: day("today", copy.box.dueToday) },
    { value: "tomorrow", label: day("tomorrow", copy.box.dueTomorrow) },
    { value: "week", label: day("week", copy.box.dueWeek, false) },
    { value: "nextweek", label: day("nextweek", copy.box.dueNextWeek, false) },
    { value: "on", label: copy.box.dueOn },
  ];
  return localMinutes(now, timezone) >= END_OF_DAY ? options.filter((o) => o.value !== "today") : options;
}

export function Box(props: BoxProps) {
  const clock = props.now ?? Date.now;
  const draft = props.initialDraft ?? null;
  const [body, setBody] = useState(draft?.body ?? "");
  const [urgent, setUrgent] = useState(draft?.urgent ?? false);
  const [due, setDue] = useState<DueChoice>(draft?.due ?? "auto");
  const [visibility, setVisibility] = useState<Visibility>(draft?.visibility ?? "public");
  const [files, setFiles] = useState<DraftFile[]>(draft?.files ?? []);
  const [error, setError] = useState<string | null>(null);
  const [fileError, setFileError] = useState<string | null>(null);
  const [outcome, setOutcome] = useState<RouteOutcome | null>(null);
  const [sentText, setSentText] = useState<string | null>(null);
  const [saveError, setSaveError] = useState<string | null>(null);
  const [retrying, setRetrying] = useState(false);
  const [closing, setClosing] = useState(false);
  const fileInput = useRef<HTMLInputElement>(null);
  const textRef = useRef<HTMLTextAreaElement>(null);
  const accepted = useRef<RouteOutcome | null>(null);
  const live = useRef(true);
  const dateId = useId();
  useEffect(
    () => () => {
      live.current = false;
    },
    [],
  );

  const nowMs = clock();
  const today = localDate(nowMs, props.timezone);
  const options = useMemo(() => dueOptions(nowMs, props.timezone), [nowMs, props.timezone]);
  const dueValue = due.startsWith("on:") ? "on" : due;
  const onDate = due.startsWith("on:") ? due.slice(3) : "";

  const store = useCallback(
    (next: Partial<ComposerDraft>): boolean => {
      const full: ComposerDraft = { body, urgent, due, visibility, files, ...next };
      try {
        const saving = props.onDraftChange(full, next.files !== undefined);
        if (saving && typeof saving.catch === "function") saving.catch(() => {});
        return true;
      } catch (failure) {
        if (next.files !== undefined) setFileError(failureText(failure));
        else setError(failureText(failure));
        return false;
      }
    },
    [body, urgent, due, visibility, files, props],
  );

  const addFiles = async (list: FileList | readonly File[] | null) => {
    if (!list || list.length === 0) return;
    setFileError(null);
    if (!props.attachmentsEnabled) {
      setFileError(copy.box.filesUnavailable);
      return;
    }
    const added: DraftFile[] = [];
    for (const file of Array.from(list)) {
      if (file.size > props.maxAttachmentBytes) {
        setFileError(copy.box.fileTooLarge(file.name, sizeText(props.maxAttachmentBytes)));
        return;
      }
      try {
        added.push({
          filename: file.name,
          contentType: file.type || "application/octet-stream",
          base64: await readBase64(file),
        });
      } catch {
        setFileError(copy.box.fileUnreadable(file.name));
        return;
      }
    }
    if (!live.current) return;
    const next = [...files, ...added];
    // Kept only when the draft could store the bytes.
    if (store({ files: next })) setFiles(next);
  };

  const removeFile = (index: number) => {
    const next = files.filter((_, i) => i !== index);
    setFiles(next);
    store({ files: next });
  };

  const text = trimText(body);
  const tooLong = body.length > BODY_MAX;
  const dateMissing = due === "on:" || (due.startsWith("on:") && onDate < today);
  const canSend = (text !== "" || files.length > 0) && !tooLong && !dateMissing && outcome === null;

  const send = () => {
    if (!canSend) return;
    setError(null);
    const sending = text !== "" ? text : copy.box.filesOnly(files.map((f) => f.filename).join(", "));
    let submission: Submission;
    try {
      submission = props.onSubmit(sending, urgent, files, due, visibility);
    } catch (failure) {
      setError(failureText(failure));
      return;
    }
    accepted.current = submission.accepted;
    setSentText(sending);
    setOutcome(submission.accepted);
    setSaveError(null);
    submission.settled.then(
      (settled) => {
        if (live.current) setOutcome(settled);
      },
      (failure: unknown) => {
        if (live.current) setSaveError(failureText(failure));
      },
    );
  };

  // A later save of the record that went through (the autosave's retry, another change) also saved the request.
  const storage = useStorageStatus(saveError !== null);
  const storageBefore = useRef(storage);
  useEffect(() => {
    const before = storageBefore.current;
    storageBefore.current = storage;
    if (saveError === null || storage !== "saved" || before === "saved") return;
    setSaveError(null);
    if (accepted.current?.kind === "saving")
      setOutcome({ kind: "accepted", arrivesAt: null, itemId: accepted.current.itemId });
  }, [storage, saveError]);

  const retry = async () => {
    setRetrying(true);
    try {
      await props.onRetrySave();
      if (!live.current) return;
      setSaveError(null);
      if (accepted.current?.kind === "saving")
        setOutcome({ kind: "accepted", arrivesAt: null, itemId: accepted.current.itemId });
    } catch (failure) {
      if (live.current) setSaveError(failureText(failure));
    } finally {
      if (live.current) setRetrying(false);
    }
  };

  const writeAnother = () => {
    setOutcome(null);
    setSentText(null);
    setSaveError(null);
    setBody("");
    setFiles([]);
    setUrgent(false);
    setDue("auto");
    setVisibility("public");
    textRef.current?.focus();
  };

  const close = async () => {
    if (closing) return;
    if (props.guardReceiptStorage || saveError === null) {
      setClosing(true);
      try {
        await props.onFlushDraft?.();
      } catch {
        // The save status tells the person; closing goes on.
      }
    }
    props.onClose();
  };

  const onKeyDown = (event: React.KeyboardEvent) => {
    if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      send();
    }
  };

  const outcomeText = (o: RouteOutcome): string => {
    switch (o.kind) {
      case "saving":
        return copy.box.saving;
      case "accepted":
        return copy.box.accepted;
      case "routed":
        return o.self ? copy.box.routedSelf(o.areaName) : copy.box.routed(o.ownerName, o.areaName);
      case "clarify":
        return o.question;
      case "held":
        return copy.box.held;
    }
  };

  const title = props.toCompany ? copy.box.titleTo(props.toCompany) : copy.box.title;
  const composing = outcome === null;

  const footer = composing ? (
    <>
      <span className="box-footer__hint ui-muted">
        <KeyCombo keys={["Ctrl", "Enter"]} />
        <span className="ui-visually-hidden">{copy.box.sendHint}</span>
      </span>
      <Button variant="primary" icon={<Icon name="send" />} disabled={!canSend} onClick={send}>
        {copy.box.send}
      </Button>
    </>
  ) : (
    <>
      {props.onShowReceipt ? <Button onClick={props.onShowReceipt}>{copy.box.showSent}</Button> : null}
      <Button onClick={writeAnother} disabled={saveError !== null}>
        {copy.box.writeAnother}
      </Button>
      <Button variant="primary" loading={closing} onClick={() => void close()}>
        {copy.box.close}
      </Button>
    </>
  );

  return (
    <Dialog
      open
      onOpenChange={(open) => {
        if (!open) void close();
      }}
      title={title}
      size="lg"
      className="box"
      initialFocus={textRef}
      footer={footer}
    >
      <div
        className="box-body"
        onKeyDown={onKeyDown}
        onDragOver={(event) => {
          if (composing && Array.from(event.dataTransfer.types).includes("Files")) {
            event.preventDefault();
            event.stopPropagation();
            event.dataTransfer.dropEffect = "copy";
          }
        }}
        onDrop={(event) => {
          if (!composing || event.dataTransfer.files.length === 0) return;
          event.preventDefault();
          event.stopPropagation();
          void addFiles(event.dataTransfer.files);
        }}
      >
        {composing ? (
          <>
            {props.firstRequest && props.examples && props.examples.length > 0 ? (
              <div className="box-examples" role="group" aria-label={copy.box.examplesLabel}>
                <span className="box-examples__label ui-muted">{copy.box.examplesLabel}</span>
                {props.examples.map((example) => (
                  <Button
                    key={example}
                    size="sm"
                    variant="ghost"
                    className="box-examples__chip"
                    onClick={() => {
                      setBody(example);
                      store({ body: example });
                      textRef.current?.focus();
                    }}
                  >
                    {example}
                  </Button>
                ))}
              </div>
            ) : null}
            <TextArea
              ref={textRef}
              label={copy.box.label}
              labelHidden
              placeholder={copy.box.placeholder}
              value={body}
              rows={6}
              autoResize
              maxRows={14}
              error={tooLong ? copy.box.tooLong(BODY_MAX) : undefined}
              hint={
                body.length >= COUNTER_FROM && !tooLong ? copy.box.charactersLeft(BODY_MAX - body.length) : undefined
              }
              onChange={(event) => {
                setBody(event.target.value);
                setError(null);
                store({ body: event.target.value });
              }}
            />
            {files.length > 0 ? (
              <ul className="box-files" aria-label={copy.box.attach}>
                {files.map((file, index) => (
                  <li key={`${file.filename}-${index}`} className="box-files__file">
                    <Icon name="attach" size={14} />
                    <span className="ui-truncate">{file.filename}</span>
                    <IconButton
                      size="sm"
                      icon={<Icon name="close" size={14} />}
                      label={copy.box.removeFile(file.filename)}
                      onClick={() => removeFile(index)}
                    />
                  </li>
                ))}
              </ul>
            ) : null}
            <div className="box-options">
              <Checkbox
                label={copy.box.urgent}
                checked={urgent}
                onChange={(event) => {
                  setUrgent(event.target.checked);
                  store({ urgent: event.target.checked });
                }}
              />
              <Select
                label={copy.box.due}
                size="sm"
                className="box-options__due"
                options={options}
                value={dueValue}
                onChange={(event) => {
                  const value = event.target.value;
                  const next = (value === "on" ? `on:${onDate > today ? onDate : ""}` : value) as DueChoice;
                  setDue(next);
                  store({ due: next });
                }}
              />
              {dueValue === "on" ? (
                <TextField
                  id={dateId}
                  type="date"
                  size="sm"
                  label={copy.box.dueDate}
                  required
                  min={today}
                  value={onDate}
                  error={due.startsWith("on:") && onDate !== "" && onDate < today ? copy.box.dueInPast : undefined}
                  onChange={(event) => {
                    const next = `on:${event.target.value}` as DueChoice;
                    setDue(next);
                    store({ due: next });
                  }}
                />
              ) : null}
              <SegmentedControl
                label={copy.box.visibility}
                labelVisible
                size="sm"
                options={[
                  { value: "public", label: copy.box.public },
                  { value: "private", label: copy.box.private },
                ]}
                value={visibility}
                onValueChange={(value) => {
                  const next = value === "private" ? "private" : "public";
                  setVisibility(next);
                  store({ visibility: next });
                }}
              />
              {props.attachmentsEnabled ? (
                <>
                  <input
                    ref={fileInput}
                    type="file"
                    multiple
                    hidden
                    tabIndex={-1}
                    aria-hidden="true"
                    onChange={(event) => {
                      void addFiles(event.target.files);
                      event.target.value = "";
                    }}
                  />
                  <Button
                    size="sm"
                    variant="ghost"
                    icon={<Icon name="attach" />}
                    onClick={() => fileInput.current?.click()}
                  >
                    {copy.box.attach}
                  </Button>
                </>
              ) : null}
            </div>
            {props.onStartOther && text !== "" ? (
              <div className="ui-row">
                <Button size="sm" variant="ghost" onClick={() => props.onStartOther!("talk", text)}>
                  {copy.box.startTalk}
                </Button>
                <Button size="sm" variant="ghost" onClick={() => props.onStartOther!("brainstorm", text)}>
                  {copy.box.startBrainstorm}
                </Button>
              </div>
            ) : null}
            {fileError ? <Notice tone="error">{fileError}</Notice> : null}
            {error ? <Notice tone="error">{error}</Notice> : null}
          </>
        ) : (
          <div className="box-sent ui-stack">
            {saveError !== null ? (
              <>
                <Notice
                  tone="error"
                  title={copy.box.saveFailed}
                  actions={
                    <Button size="sm" variant="primary" loading={retrying} onClick={() => void retry()}>
                      {copy.shell.trySavingAgain}
                    </Button>
                  }
                >
                  {saveError}
                </Notice>
                <blockquote className="box-sent__text">{sentText}</blockquote>
              </>
            ) : props.liveReceipt ? (
              props.liveReceipt
            ) : (
              <Notice tone={outcome!.kind === "saving" ? "info" : "success"}>{outcomeText(outcome!)}</Notice>
            )}
          </div>
        )}
      </div>
    </Dialog>
  );
}
