// The small dialogs of the item page: the outcome of done work, the reason to reopen, whom to give it to, which
// subject it moves to or starts in, and a new subject for held work.
import { useMemo, useRef, useState } from "react";
import type { Area, Person } from "@orvanet/shared";
import { copy } from "../../copy";
import { id } from "../../core/records/ids";
import { Button, Dialog, DialogClose, EmptyState, Icon, Select, TextArea, TextField } from "../../ui";
import { PersonAvatar } from "../../ui/frame";
import { subjectPath } from "./model";
import { failureText } from "../../core/api";

interface Base {
  open: boolean;
  onOpenChange: (open: boolean) => void;
}

function Footer({
  label,
  onConfirm,
  disabled,
  busy,
}: {
  label: string;
  onConfirm: () => void;
  disabled?: boolean;
  busy?: boolean;
}) {
  return (
    <>
      <DialogClose asChild>
        <Button>{copy.conversation.cancel}</Button>
      </DialogClose>
      <Button variant="primary" onClick={onConfirm} disabled={disabled} loading={busy}>
        {label}
      </Button>
    </>
  );
}

export function TextDialog({
  open,
  onOpenChange,
  title,
  label,
  confirm,
  optional,
  onConfirm,
}: Base & { title: string; label: string; confirm: string; optional: boolean; onConfirm: (text: string) => void }) {
  const [text, setText] = useState("");
  const run = () => {
    if (!optional && text.trim() === "") return;
    onConfirm(text);
    setText("");
  };
  return (
    <Dialog
      open={open}
      onOpenChange={onOpenChange}
      title={title}
      size="sm"
      footer={<Footer label={confirm} onConfirm={run} disabled={!optional && text.trim() === ""} />}
    >
      <TextArea
        label={label}
        required={!optional}
        value={text}
        onChange={(e) => setText(e.target.value)}
        rows={3}
        autoResize
      />
    </Dialog>
  );
}

export function GiveDialog({
  open,
  onOpenChange,
  candidates,
  onGive,
}: Base & { candidates: readonly Person[]; onGive: (personId: string) => void }) {
  return (
    <Dialog open={open} onOpenChange={onOpenChange} title={copy.conversation.giveTitle} size="sm">
      {candidates.length === 0 ? (
        <EmptyState compact title={copy.conversation.giveNobody} />
      ) : (
        <ul className="conv-choices" aria-label={copy.conversation.giveTitle}>
          {candidates.map((p) => (
            <li key={p.id}>
              <button type="button" className="conv-choice" onClick={() => onGive(p.id)}>
                <PersonAvatar person={p} size="sm" decorative />
                <span className="ui-truncate">{p.name}</span>
              </button>
            </li>
          ))}
        </ul>
      )}
    </Dialog>
  );
}

export function SubjectDialog({
  open,
  onOpenChange,
  title,
  areas,
  tree,
  onChoose,
}: Base & { title: string; areas: readonly Area[]; tree: readonly Area[]; onChoose: (areaId: string) => void }) {
  const [query, setQuery] = useState("");
  // Every item page holds this dialog closed: the paths are worked out once it opens, and kept while it closes.
  const last = useRef<readonly { area: Area; path: string }[]>([]);
  const rows = useMemo(() => {
    if (!open) return last.current;
    const needle = query.trim().toLocaleLowerCase();
    return areas
      .map((a) => ({ area: a, path: subjectPath(a, tree) }))
      .filter((r) => needle === "" || r.path.toLocaleLowerCase().includes(needle))
      .sort((a, b) => (a.path < b.path ? -1 : a.path > b.path ? 1 : 0));
  }, [open, areas, tree, query]);
  last.current = rows;
  return (
    <Dialog open={open} onOpenChange={onOpenChange} title={title}>
      <div className="ui-stack">
        <TextField
          type="search"
          label={copy.conversation.findSubject}
          leading={<Icon name="search" size={14} />}
          value={query}
          onChange={(e) => setQuery(e.target.value)}
        />
        {rows.length === 0 ? (
          <EmptyState compact title={copy.conversation.noSubjects} />
        ) : (
          <ul className="conv-choices" aria-label={title}>
            {rows.map(({ area, path }) => (
              <li key={area.id}>
                <button type="button" className="conv-choice" onClick={() => onChoose(area.id)}>
                  <span className="ui-truncate">{path}</span>
                  <Icon name="chevronRight" size={14} />
                </button>
              </li>
            ))}
          </ul>
        )}
      </div>
    </Dialog>
  );
}

export function CreateSubjectDialog({
  open,
  onOpenChange,
  people,
  meId,
  onCreate,
}: Base & {
  people: readonly Person[];
  meId: string;
  onCreate: (subjectId: string, name: string, ownerIds: string[]) => Promise<unknown> | void;
}) {
  const [name, setName] = useState("");
  const [owner, setOwner] = useState(meId);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const owners = people.filter((p) => p.deactivatedAt == null && p.membershipKind !== "collaborator");
  const run = async () => {
    if (name.trim() === "" || busy) return;
    setBusy(true);
    setError(null);
    try {
      await onCreate(id("a"), name.trim(), [owner]);
      setName("");
      onOpenChange(false);
    } catch (problem) {
      setError(failureText(problem, copy.suggestion.failed));
    } finally {
      setBusy(false);
    }
  };
  return (
    <Dialog
      open={open}
      onOpenChange={onOpenChange}
      dismissible={!busy}
      title={copy.conversation.createSubject}
      size="sm"
      footer={
        <Footer
          label={copy.conversation.create}
          onConfirm={() => void run()}
          disabled={name.trim() === ""}
          busy={busy}
        />
      }
    >
      <div className="ui-stack">
        <TextField
          label={copy.conversation.newSubjectName}
          required
          value={name}
          maxLength={60}
          onChange={(e) => setName(e.target.value)}
          error={error ?? undefined}
        />
        <Select
          label={copy.conversation.manageOwners}
          value={owner}
          onChange={(e) => setOwner(e.target.value)}
          options={owners.map((p) => ({
            value: p.id,
            label: p.id === meId ? copy.conversation.optionYou(p.name) : p.name,
          }))}
        />
      </div>
    </Dialog>
  );
}
