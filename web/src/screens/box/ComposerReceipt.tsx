// The receipt of a sent request: where it went, and the sender's choices while it is held.
import type { Item } from "@orvanet/shared";
import { useMemo, useState } from "react";
import { copy } from "../../copy";
import { dueLabel } from "../../core/records/due-label";
import { leafSubjects, pathOf } from "../../core/records/subjects";
import { suggestedOwnerIds } from "../../core/records/subject-choices";
import { useStore, type Store } from "../../core/state";
import { id as clientId } from "../../core/records/ids";
import { Badge, Button, Icon, Notice, Select, Spinner, TextField } from "../../ui";
import { receiptOf } from "./receipt";
import "./box.css";
import { failureText } from "../../core/api";

export interface ComposerReceiptProps {
  store: Store;
  itemId: string;
  connected?: boolean;
  toCompany?: string;
  docked?: boolean;
  onChoose: (item: Item, areaId: string) => Promise<void>;
  onCreate?: (item: Item, id: string, name: string, ownerIds: string[]) => Promise<string>;
  onClaim: (item: Item) => void;
  onAcceptSuggestion?: (item: Item, ownerIds: string[]) => void;
  suggestionOnMap?: boolean;
  picking?: boolean;
  onPickAnother?: () => void;
  onClose?: () => void;
  onBack?: () => void;
  onShowReceipt?: () => void;
}

export function ComposerReceipt(props: ComposerReceiptProps) {
  const view = useStore(props.store, (v) => v);
  const receipt = useMemo(() => receiptOf(view, props.itemId), [view, props.itemId]);
  const [choice, setChoice] = useState("");
  const [newName, setNewName] = useState("");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [chosen, setChosen] = useState<string | null>(null);
  const item = receipt.item;
  const subjects = useMemo(
    () => leafSubjects(view.areas.filter((a) => item && a.companyId === item.companyId)),
    [view.areas, item],
  );

  const choose = async (areaId: string) => {
    if (!item || busy) return;
    setBusy(true);
    setError(null);
    try {
      await props.onChoose(item, areaId);
      setChosen(pathOf(view.areas, areaId));
    } catch (failure) {
      setError(failureText(failure));
    } finally {
      setBusy(false);
    }
  };

  const create = async () => {
    const name = newName.trim();
    if (!item || !props.onCreate || name === "" || busy) return;
    setBusy(true);
    setError(null);
    try {
      const areaId = await props.onCreate(item, clientId("a"), name, [view.meId]);
      setBusy(false);
      setNewName("");
      await choose(areaId);
    } catch (failure) {
      setError(failureText(failure));
      setBusy(false);
    }
  };

  // What was sent with it: the day it is due, when one was chosen, and its files.
  const due = item ? dueLabel(item, new Date().toISOString(), view.timezone) : null;
  const files = useMemo(
    () => (view.localFiles ?? []).filter((f) => f.itemId === props.itemId).map((f) => f.filename),
    [view.localFiles, props.itemId],
  );

  const status = receipt.status;
  let line: string;
  let tone: "info" | "success" | "warning" | "error" = "info";
  switch (status.kind) {
    case "gone":
      line = copy.box.gone;
      tone = "warning";
      break;
    case "failed":
      line = copy.box.receiptFailed(status.error);
      tone = "error";
      break;
    case "waiting":
      line = copy.box.receiptWaiting;
      break;
    case "searching":
      line = copy.box.receiptSearching;
      break;
    case "clarify":
      line = status.question;
      tone = "warning";
      break;
    case "held":
      line = copy.box.receiptHeld;
      tone = "warning";
      break;
    case "owned":
      line = status.self
        ? copy.box.routedSelf(status.areaName)
        : copy.box.receiptOwner(status.ownerName, status.areaName);
      tone = "success";
      break;
    case "shared":
      line = copy.box.receiptShared(status.count, status.areaName);
      tone = "success";
      break;
    case "done":
      line = copy.box.receiptDone;
      tone = "success";
      break;
  }

  // Sent only once the service has it: a refused request, or one still on this device, says so, in its badge and
  // in the name a screen reader gives the receipt.
  const [head, headTone] =
    tone === "error"
      ? [copy.work.sentFailed, "danger" as const]
      : status.kind === "waiting"
        ? [copy.box.receiptUnsent, "neutral" as const]
        : status.kind === "searching"
          ? [copy.box.receiptSending, "info" as const]
          : [copy.box.receiptTitle, "accent" as const];

  return (
    <section className={props.docked ? "box-receipt box-receipt--docked" : "box-receipt"} aria-label={head}>
      <header className="box-receipt__head">
        <Badge tone={headTone}>{head}</Badge>
        {props.toCompany ? <span className="ui-muted">{props.toCompany}</span> : null}
      </header>
      {item ? <p className="box-receipt__body">{item.body}</p> : null}
      {due || files.length > 0 ? (
        <p className="box-receipt__facts ui-muted">
          {due ? <span>{due.text}</span> : null}
          {files.length > 0 ? <span>{copy.box.receiptFiles(files.join(", "))}</span> : null}
        </p>
      ) : null}
      {/* Both regions stay mounted so a change of line is announced; a refusal goes to the alert one. */}
      <div className="box-receipt__status" role="status" aria-live="polite">
        {tone === "error" ? null : (
          <>
            {status.kind === "searching" ? (
              <Spinner size="sm" />
            ) : (
              <Icon name={tone === "success" ? "success" : "info"} size={16} />
            )}
            <span>{line}</span>
          </>
        )}
      </div>
      <div className="box-receipt__status box-receipt__status--error" role="alert">
        {tone === "error" ? (
          <>
            <Icon name="error" size={16} />
            <span>{line}</span>
          </>
        ) : null}
      </div>
      {chosen ? <p className="ui-muted">{copy.box.chosen(chosen)}</p> : null}
      {error ? <Notice tone="error">{error}</Notice> : null}
      {item && status.kind === "clarify" ? (
        <div className="box-receipt__options" role="group" aria-label={copy.box.chooseSubject}>
          {status.options.map((option) => (
            <Button key={option.areaId} size="sm" disabled={busy} onClick={() => void choose(option.areaId)}>
              {option.label}
            </Button>
          ))}
        </div>
      ) : null}
      {item && receipt.canChoose && status.kind !== "clarify" && !props.picking ? (
        <div className="box-receipt__choose">
          <Select
            label={status.kind === "held" ? copy.box.chooseSubject : copy.box.chooseAnother}
            size="sm"
            options={[
              { value: "", label: "—" },
              ...subjects.map((a) => ({ value: a.id, label: pathOf(view.areas, a.id) })),
            ]}
            value={choice}
            onChange={(event) => setChoice(event.target.value)}
          />
          <Button
            size="sm"
            variant="primary"
            disabled={choice === "" || busy}
            loading={busy}
            onClick={() => void choose(choice)}
          >
            {copy.box.chooseSubject}
          </Button>
          {props.onPickAnother ? (
            <Button size="sm" variant="ghost" onClick={props.onPickAnother}>
              {copy.box.pickOnMap}
            </Button>
          ) : null}
        </div>
      ) : null}
      {item && receipt.canChoose && props.onCreate ? (
        <div className="box-receipt__choose">
          <TextField
            label={copy.box.createSubject}
            required
            size="sm"
            placeholder={copy.box.subjectName}
            value={newName}
            onChange={(e) => setNewName(e.target.value)}
          />
          <Button size="sm" disabled={newName.trim() === "" || busy} onClick={() => void create()}>
            {copy.box.create}
          </Button>
        </div>
      ) : null}
      <div className="ui-row box-receipt__actions">
        {item && receipt.canClaim && item.senderId === view.meId ? (
          <Button size="sm" onClick={() => props.onClaim(item)}>
            {copy.box.claim}
          </Button>
        ) : null}
        {item && props.onAcceptSuggestion && item.suggestedSubject && !props.suggestionOnMap ? (
          <Button size="sm" onClick={() => props.onAcceptSuggestion!(item, suggestedOwnerIds(item))}>
            {copy.box.acceptSuggestion}
          </Button>
        ) : null}
        {props.onShowReceipt && props.docked ? (
          <Button size="sm" variant="ghost" onClick={props.onShowReceipt}>
            {copy.box.showSent}
          </Button>
        ) : null}
        {props.onBack ? (
          <Button size="sm" variant="ghost" onClick={props.onBack}>
            {copy.box.back}
          </Button>
        ) : null}
        {props.onClose && props.docked ? (
          <Button size="sm" variant="ghost" onClick={props.onClose}>
            {copy.box.close}
          </Button>
        ) : null}
      </div>
    </section>
  );
}
