// The people list of the People page: who is in the company, their access, and the admin's actions on them.
import { useMemo, useState } from "react";
import type { Area, Person } from "@orvanet/shared";
import { copy } from "../../copy";
import type { AccessChange, InviteAccess } from "../../core/api";
import {
  Badge,
  Button,
  Checkbox,
  Dialog,
  DialogClose,
  EmptyState,
  Icon,
  IconButton,
  Notice,
  TextArea,
  TextField,
  VirtualList,
} from "../../ui";
import { Menu, MenuItem, MenuSeparator, PersonAvatar, RadioGroup } from "../../ui/frame";
import { parseEmails } from "./emails";
import "./people.css";
import { failureText } from "../../core/api";
import { accountKey } from "../../core/records/accounts";

export interface PeopleProps {
  showInvite: boolean;
  onCloseInvite: () => void;
  people: readonly Person[];
  /** The live subjects. */
  areas: readonly Area[];
  meId: string;
  /** Resolves with the number invited; null without a session. */
  onInvite: ((emails: string[], access: InviteAccess, ownerAreaIds: string[]) => Promise<number>) | null;
  /** Absent for non-administrators. */
  onSetAccess?: (personId: string, change: AccessChange) => Promise<void>;
  onSetAdmin?: (personId: string, isAdmin: boolean) => Promise<void>;
  /** Null for non-administrators. */
  onDeactivate: ((personId: string) => Promise<void>) | null;
}

const COLLATOR = new Intl.Collator(undefined, { sensitivity: "base", numeric: true });

/** Active people first, by name; then the removed ones. */
export function orderPeople(people: readonly Person[], query: string): Person[] {
  const q = query.trim().toLocaleLowerCase();
  return people
    .filter((p) => q === "" || p.name.toLocaleLowerCase().includes(q) || p.email.toLocaleLowerCase().includes(q))
    .slice()
    .sort(
      (a, b) => Number(a.deactivatedAt != null) - Number(b.deactivatedAt != null) || COLLATOR.compare(a.name, b.name),
    );
}

function SubjectChecks({
  label,
  areas,
  chosen,
  onChange,
}: {
  label: string;
  areas: readonly Area[];
  chosen: string[];
  onChange: (ids: string[]) => void;
}) {
  return (
    <fieldset className="people-subjects">
      <legend className="people-subjects__legend">{label}</legend>
      <div className="people-subjects__list">
        {areas.map((area) => (
          <Checkbox
            key={area.id}
            label={area.name}
            checked={chosen.includes(area.id)}
            onChange={(e) =>
              onChange(e.currentTarget.checked ? [...chosen, area.id] : chosen.filter((id) => id !== area.id))
            }
          />
        ))}
      </div>
    </fieldset>
  );
}

function InviteDialog({
  open,
  onClose,
  areas,
  onInvite,
  onDone,
}: {
  open: boolean;
  onClose: () => void;
  areas: readonly Area[];
  onInvite: NonNullable<PeopleProps["onInvite"]>;
  onDone: (text: string) => void;
}) {
  const [text, setText] = useState("");
  const [kind, setKind] = useState<"member" | "collaborator">("member");
  const [access, setAccess] = useState<string[]>([]);
  const [owns, setOwns] = useState<string[]>([]);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);

  const reset = () => {
    setText("");
    setKind("member");
    setAccess([]);
    setOwns([]);
    setError(null);
  };

  const send = async () => {
    const { valid, invalid } = parseEmails(text);
    if (invalid.length > 0) return setError(copy.company.emailsInvalid(invalid.join(", ")));
    if (valid.length === 0) return setError(copy.company.emailsNone);
    if (kind === "collaborator" && access.length === 0) return setError(copy.team.chooseSubjects);
    setBusy(true);
    setError(null);
    try {
      const count = await onInvite(
        valid,
        { membershipKind: kind, subjectAccessIds: kind === "collaborator" ? access : [] },
        owns,
      );
      reset();
      onDone(copy.team.invitedCount(count));
    } catch (failure) {
      setError(failureText(failure));
    } finally {
      setBusy(false);
    }
  };

  return (
    <Dialog
      open={open}
      onOpenChange={(next) => {
        if (!next) onClose();
      }}
      title={copy.team.inviteTitle}
      dismissible={!busy}
      size="md"
      footer={
        <>
          <DialogClose asChild>
            <Button disabled={busy}>{copy.map.cancel}</Button>
          </DialogClose>
          <Button variant="primary" loading={busy} onClick={() => void send()}>
            {busy ? copy.team.sending : copy.team.sendInvites}
          </Button>
        </>
      }
    >
      <div className="ui-stack">
        <TextArea
          label={copy.team.inviteEmails}
          required
          hint={copy.team.inviteEmailsHint}
          value={text}
          rows={3}
          autoResize
          maxRows={8}
          onChange={(e) => setText(e.currentTarget.value)}
        />
        <RadioGroup
          label={copy.team.accessKind}
          value={kind}
          onValueChange={(value) => setKind(value === "collaborator" ? "collaborator" : "member")}
          options={[
            { value: "member", label: copy.team.member, description: copy.team.memberHint },
            { value: "collaborator", label: copy.team.collaborator, description: copy.team.collaboratorHint },
          ]}
        />
        {kind === "collaborator" && areas.length > 0 ? (
          <SubjectChecks label={copy.team.canSee} areas={areas} chosen={access} onChange={setAccess} />
        ) : null}
        {areas.length > 0 ? (
          <SubjectChecks label={copy.team.willOwn} areas={areas} chosen={owns} onChange={setOwns} />
        ) : null}
        {error ? <Notice tone="error">{error}</Notice> : null}
      </div>
    </Dialog>
  );
}

function AccessDialog({
  person,
  areas,
  onClose,
  onSave,
}: {
  person: Person;
  areas: readonly Area[];
  onClose: () => void;
  onSave: (change: AccessChange) => Promise<void>;
}) {
  const [kind, setKind] = useState<"member" | "collaborator">(person.membershipKind ?? "member");
  const [access, setAccess] = useState<string[]>(person.subjectAccessIds ?? []);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const save = async () => {
    if (kind === "collaborator" && access.length === 0) return setError(copy.team.chooseSubjects);
    setBusy(true);
    setError(null);
    try {
      await onSave({
        membershipKind: kind,
        subjectAccessIds: kind === "collaborator" ? access : [],
        expectedVersion: person.accessVersion ?? 0,
      });
      onClose();
    } catch (failure) {
      setError(failureText(failure));
      setBusy(false);
    }
  };
  return (
    <Dialog
      open
      onOpenChange={(next) => {
        if (!next) onClose();
      }}
      title={copy.team.accessTitle(person.name)}
      dismissible={!busy}
      footer={
        <>
          <DialogClose asChild>
            <Button disabled={busy}>{copy.map.cancel}</Button>
          </DialogClose>
          <Button variant="primary" loading={busy} onClick={() => void save()}>
            {copy.team.saveAccess}
          </Button>
        </>
      }
    >
      <div className="ui-stack">
        <RadioGroup
          label={copy.team.accessKind}
          value={kind}
          onValueChange={(value) => setKind(value === "collaborator" ? "collaborator" : "member")}
          options={[
            { value: "member", label: copy.team.member, description: copy.team.memberHint },
            { value: "collaborator", label: copy.team.collaborator, description: copy.team.collaboratorHint },
          ]}
        />
        {kind === "collaborator" ? (
          <SubjectChecks label={copy.team.canSee} areas={areas} chosen={access} onChange={setAccess} />
        ) : null}
        {error ? <Notice tone="error">{error}</Notice> : null}
      </div>
    </Dialog>
  );
}

export function People({
  showInvite,
  onCloseInvite,
  people,
  areas,
  meId,
  onInvite,
  onSetAccess,
  onSetAdmin,
  onDeactivate,
}: PeopleProps) {
  const [query, setQuery] = useState("");
  const [status, setStatus] = useState<{ tone: "success" | "error"; text: string } | null>(null);
  const [accessFor, setAccessFor] = useState<Person | null>(null);
  const [removing, setRemoving] = useState<Person | null>(null);
  const [busy, setBusy] = useState(false);
  const shown = useMemo(() => orderPeople(people, query), [people, query]);
  const live = useMemo(() => areas.filter((a) => a.archivedAt == null), [areas]);
  const admin = onSetAdmin !== undefined || onSetAccess !== undefined || onDeactivate !== null;

  const run = async (action: () => Promise<void>) => {
    setStatus(null);
    try {
      await action();
    } catch (failure) {
      setStatus({ tone: "error", text: failureText(failure) });
    }
  };

  const row = (person: Person) => {
    const removed = person.deactivatedAt != null;
    const self = person.id === meId;
    return (
      <div className={removed ? "people-row people-row--removed" : "people-row"}>
        <PersonAvatar person={person} size="md" decorative />
        <div className="people-row__who">
          <span className="people-row__name ui-truncate">
            {person.name}
            {self ? <span className="ui-muted"> · {copy.team.you}</span> : null}
          </span>
          <span className="people-row__email ui-truncate">{person.email}</span>
        </div>
        <div className="people-row__badges">
          {person.isAdmin ? <Badge tone="accent">{copy.team.adminBadge}</Badge> : null}
          {person.membershipKind === "collaborator" ? <Badge tone="info">{copy.team.collaborator}</Badge> : null}
          {person.joinedAt === null && !removed ? <Badge>{copy.team.invitedBadge}</Badge> : null}
          {removed ? <Badge tone="warning">{copy.team.removedBadge}</Badge> : null}
        </div>
        {admin && !removed ? (
          <Menu
            trigger={<IconButton label={copy.team.personActions(person.name)} icon={<Icon name="more" />} />}
            align="end"
          >
            {onSetAdmin && person.membershipKind !== "collaborator" ? (
              <MenuItem onSelect={() => void run(() => onSetAdmin(person.id, !person.isAdmin))}>
                {person.isAdmin ? copy.team.unmakeAdmin : copy.team.makeAdmin}
              </MenuItem>
            ) : null}
            {onSetAccess && !person.isAdmin ? (
              <MenuItem onSelect={() => setAccessFor(person)}>{copy.team.changeAccess}</MenuItem>
            ) : null}
            {onDeactivate && !self ? (
              <>
                <MenuSeparator />
                <MenuItem danger onSelect={() => setRemoving(person)}>
                  {copy.team.removePerson}
                </MenuItem>
              </>
            ) : null}
          </Menu>
        ) : null}
      </div>
    );
  };

  return (
    <div className="people">
      <div className="people__toolbar ui-row ui-row--between">
        <TextField
          label={copy.team.peopleSearch}
          labelHidden
          placeholder={copy.team.peopleSearch}
          type="search"
          value={query}
          leading={<Icon name="search" />}
          onChange={(e) => setQuery(e.currentTarget.value)}
          className="people__search"
        />
        <span className="ui-muted">{copy.team.peopleCount(people.filter((p) => p.deactivatedAt == null).length)}</span>
      </div>
      {status ? (
        <Notice tone={status.tone} onDismiss={() => setStatus(null)}>
          {status.text}
        </Notice>
      ) : null}
      <div className="people__list">
        <VirtualList
          label={copy.people.tab}
          items={shown}
          getKey={(p) => accountKey(p.companyId, p.id)}
          estimateSize={56}
          renderItem={(p) => row(p)}
          empty={
            people.length === 0 ? (
              <EmptyState
                title={copy.team.peopleEmpty}
                description={copy.team.peopleEmptyBody}
                icon={<Icon name="person" size={24} />}
              />
            ) : (
              <EmptyState compact title={copy.team.peopleNoMatch} />
            )
          }
        />
      </div>
      {onInvite ? (
        <InviteDialog
          open={showInvite}
          onClose={onCloseInvite}
          areas={live}
          onInvite={onInvite}
          onDone={(text) => {
            setStatus({ tone: "success", text });
            onCloseInvite();
          }}
        />
      ) : null}
      {accessFor && onSetAccess ? (
        <AccessDialog
          person={accessFor}
          areas={live}
          onClose={() => setAccessFor(null)}
          onSave={(change) => onSetAccess(accessFor.id, change)}
        />
      ) : null}
      <Dialog
        open={removing !== null}
        onOpenChange={(next) => {
          if (!next && !busy) setRemoving(null);
        }}
        role="alertdialog"
        size="sm"
        title={removing ? copy.team.removeTitle(removing.name) : copy.team.removePerson}
        description={copy.team.removeBody}
        dismissible={!busy}
        footer={
          <>
            <DialogClose asChild>
              <Button disabled={busy}>{copy.map.cancel}</Button>
            </DialogClose>
            <Button
              variant="danger"
              loading={busy}
              onClick={() => {
                const target = removing;
                if (!target || !onDeactivate) return;
                setBusy(true);
                void run(() => onDeactivate(target.id)).finally(() => {
                  setBusy(false);
                  setRemoving(null);
                });
              }}
            >
              {copy.team.confirmRemove}
            </Button>
          </>
        }
      >
        {null}
      </Dialog>
    </div>
  );
}
