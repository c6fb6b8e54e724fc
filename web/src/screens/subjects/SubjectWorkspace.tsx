// The Subjects pane: the subject tree with owners and open work, the decisions waiting for this person
// (placements, splits), and, for those who may, the tools that shape the map.
import { useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { areaOwners, subjectPath, type Area, type Item, type ItemEvent, type Person } from "@orvanet/shared";
import { copy } from "../../copy";
import type { Placement, RemovalPreview } from "../../core/api";
import { approvable } from "../../core/records/placements";
import { parentChoices } from "../../core/records/subject-choices";
import type { SubjectSplit } from "../../core/records/subjects";
import { id as freshId } from "../../core/records/ids";
import {
  Badge,
  Button,
  Dialog,
  DialogClose,
  EmptyState,
  Icon,
  IconButton,
  Notice,
  Page,
  Panel,
  ProgressLine,
  Select,
  SplitPane,
  TextField,
  VirtualList,
  cx,
  type VirtualListHandle,
  useNarrow,
} from "../../ui";
import { PersonAvatar } from "../../ui/frame";
import { JourneyPanel, journeyTarget, type MapJourney } from "./JourneyMap";
import { archivedSubjects, openWorkIn, reordered, treeRows, type TreeRow } from "./map-model";
import "./subjects.css";
import { failureText } from "../../core/api";

export type PlacementDecision = "accept" | "co_own" | "decline";
export type { MapJourney } from "./JourneyMap";

export interface SubjectWorkspaceProps {
  overviewTrends?: ReactNode;
  onSetOwners?: (areaId: string, personIds: string[], expectedOwnerIds?: string[]) => Promise<void>;
  placements?: {
    list: readonly Placement[];
    onDecide: (placement: Placement, decision: PlacementDecision) => Promise<void>;
  };
  splits?: {
    list: readonly SubjectSplit[];
    onAccept: (split: SubjectSplit, name?: string) => Promise<void>;
    onDismiss: (split: SubjectSplit, name?: string) => Promise<void>;
  };
  journey?: MapJourney | null;
  journeyCard?: ReactNode;
  onInviteToSubject?: (areaId: string, email: string) => Promise<void>;
  meId: string;
  onRenameSubject?: (areaId: string, name: string) => Promise<void>;
  onRemoveSubject?: (areaId: string, moveOpenTo?: string) => Promise<void>;
  onPreviewRemoval?: (areaId: string) => Promise<RemovalPreview>;
  onRestoreSubject?: (areaId: string) => Promise<void>;
  myOrder?: readonly string[];
  onReorderSubjects?: (ids: string[]) => void | Promise<void>;
  onAddPeople?: () => void;
  onAddSubject?: (
    id: string,
    name: string,
    ownerIds: string[],
    catchAll: boolean,
    parentId: string | null,
  ) => Promise<unknown>;
  onMoveSubject?: (areaId: string, parentId: string | null) => Promise<void>;
  inspectedItemId?: string | null;
  recordTarget?: { itemId?: string | null; subjectId: string; token: string | number } | null;
  offline?: boolean;
  timezone?: string;
  areas: readonly Area[];
  people: readonly Person[];
  items: readonly Item[];
  events?: readonly ItemEvent[];
  now?: string;
  onOpen: (itemId: string) => void;
  /** Switches owner editing on; absent for collaborators. */
  onEdit?: () => void;
}

function useAction() {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const run = async (action: () => Promise<unknown>): Promise<boolean> => {
    setBusy(true);
    setError(null);
    try {
      await action();
      return true;
    } catch (failure) {
      setError(failureText(failure));
      return false;
    } finally {
      setBusy(false);
    }
  };
  return { busy, error, setError, run };
}

function personName(people: readonly Person[], id: string | null | undefined): string {
  return people.find((p) => p.id === id)?.name ?? "";
}

// -- Decisions: placements and splits ------------------------------------------------------------------------

function Decisions({
  placements,
  splits,
  areas,
  people,
  meId,
  offline,
}: Pick<SubjectWorkspaceProps, "placements" | "splits" | "areas" | "people" | "meId" | "offline">) {
  const me = people.find((p) => p.id === meId);
  const mine = useMemo(() => (placements ? approvable(placements.list, me) : []), [placements, me]);
  const splitList = splits?.list ?? [];
  const { busy, error, run } = useAction();
  if (mine.length === 0 && splitList.length === 0) return null;
  const subjectName = (areaId: string | null, fallback: string | null) =>
    (areaId ? (areas.find((a) => a.id === areaId)?.name ?? fallback) : fallback) ?? "";
  return (
    <Panel title={copy.map.decisionsTitle} className="subjects-decisions" level={2}>
      <ul className="subjects-decisions__list">
        {mine.map((p) => (
          <li key={p.id} className="subjects-decision">
            <PersonAvatar
              person={people.find((x) => x.id === p.personId)}
              fallbackName={personName(people, p.personId) || "?"}
              size="sm"
              decorative
            />
            <span className="subjects-decision__text">
              {p.kind === "new"
                ? copy.map.placementNew(personName(people, p.personId), subjectName(null, p.areaName))
                : copy.map.placementWants(personName(people, p.personId), subjectName(p.areaId, p.areaName))}
              {p.title ? <span className="ui-muted"> · {p.title}</span> : null}
            </span>
            <span className="subjects-decision__actions">
              {(["accept", "co_own", "decline"] as const).map((decision) => (
                <Button
                  key={decision}
                  size="sm"
                  variant={decision === "accept" ? "primary" : "secondary"}
                  disabled={busy || offline}
                  onClick={() => void run(() => placements!.onDecide({ ...p }, decision))}
                >
                  {decision === "accept" ? copy.map.accept : decision === "co_own" ? copy.map.coOwn : copy.map.decline}
                </Button>
              ))}
            </span>
          </li>
        ))}
        {splitList.map((split) => (
          <li key={split.areaId} className="subjects-decision subjects-decision--split">
            <span className="subjects-decision__text">{copy.map.splitLead(subjectName(split.areaId, null))}</span>
            <span className="subjects-decision__actions">
              {split.children.map((child) => (
                <Button
                  key={child.name}
                  size="sm"
                  disabled={busy || offline}
                  onClick={() => void run(() => splits!.onAccept(split, child.name))}
                >
                  {copy.map.createOne(child.name)}
                </Button>
              ))}
              {split.children.length > 1 ? (
                <Button
                  size="sm"
                  variant="primary"
                  disabled={busy || offline}
                  onClick={() => void run(() => splits!.onAccept(split))}
                >
                  {copy.map.createAll}
                </Button>
              ) : null}
              <Button
                size="sm"
                variant="ghost"
                disabled={busy || offline}
                onClick={() => void run(() => splits!.onDismiss(split))}
              >
                {copy.map.dismiss}
              </Button>
            </span>
          </li>
        ))}
      </ul>
      {error ? <Notice tone="error">{error}</Notice> : null}
    </Panel>
  );
}

// -- Dialogs for one subject ---------------------------------------------------------------------------------

/**
 * A small dialog whose one action runs against the service: it stays open, undismissable, while the action
 * runs, and closes when it succeeds.
 */
function ActionDialog({
  title,
  confirm,
  action,
  run,
  busy,
  danger,
  disabled,
  onClose,
  children,
}: {
  title: string;
  confirm: string;
  action: () => Promise<unknown>;
  run: (action: () => Promise<unknown>) => Promise<boolean>;
  busy: boolean;
  danger?: boolean;
  disabled?: boolean;
  onClose: () => void;
  children: ReactNode;
}) {
  return (
    <Dialog
      open
      onOpenChange={(open) => !open && !busy && onClose()}
      title={title}
      role={danger ? "alertdialog" : undefined}
      size="sm"
      dismissible={!busy}
      footer={
        <>
          <DialogClose asChild>
            <Button disabled={busy}>{copy.map.cancel}</Button>
          </DialogClose>
          <Button
            variant={danger ? "danger" : "primary"}
            loading={busy}
            disabled={disabled}
            onClick={() => void run(action).then((ok) => ok && onClose())}
          >
            {confirm}
          </Button>
        </>
      }
    >
      {children}
    </Dialog>
  );
}

function RenameDialog({
  area,
  onClose,
  onRename,
}: {
  area: Area;
  onClose: () => void;
  onRename: (name: string) => Promise<void>;
}) {
  const [name, setName] = useState(area.name);
  const { busy, error, run } = useAction();
  return (
    <ActionDialog
      title={copy.map.rename}
      confirm={copy.map.save}
      action={() => onRename(name)}
      run={run}
      busy={busy}
      onClose={onClose}
    >
      <TextField
        label={copy.map.subjectName}
        required
        value={name}
        error={error ?? undefined}
        onChange={(e) => setName(e.currentTarget.value)}
      />
    </ActionDialog>
  );
}

function MoveDialog({
  area,
  areas,
  onClose,
  onMove,
}: {
  area: Area;
  areas: readonly Area[];
  onClose: () => void;
  onMove: (parentId: string | null) => Promise<void>;
}) {
  const choices = useMemo(() => parentChoices([...areas], area.id), [areas, area.id]);
  const [parent, setParent] = useState(area.parentId ?? "");
  const { busy, error, run } = useAction();
  return (
    <ActionDialog
      title={copy.map.move}
      confirm={copy.map.move}
      action={() => onMove(parent === "" ? null : parent)}
      run={run}
      busy={busy}
      onClose={onClose}
    >
      <Select
        label={copy.map.moveInto}
        value={parent}
        error={error ?? undefined}
        onChange={(e) => setParent(e.currentTarget.value)}
        options={[
          { value: "", label: copy.map.topLevel },
          ...choices.map((a) => ({ value: a.id, label: subjectPath(areas, a.id) })),
        ]}
      />
    </ActionDialog>
  );
}

function ArchiveDialog({
  area,
  areas,
  onClose,
  onPreview,
  onRemove,
}: {
  area: Area;
  areas: readonly Area[];
  onClose: () => void;
  onPreview?: (areaId: string) => Promise<RemovalPreview>;
  onRemove: (moveOpenTo?: string) => Promise<void>;
}) {
  const [preview, setPreview] = useState<RemovalPreview | null>(null);
  const [moveTo, setMoveTo] = useState("");
  const { busy, error, setError, run } = useAction();
  useEffect(() => {
    let live = true;
    onPreview?.(area.id).then(
      (answer) => live && setPreview(answer),
      (failure: unknown) => live && setError(failureText(failure)),
    );
    return () => {
      live = false;
    };
  }, [area.id]);
  const targets = areas.filter(
    (a) => a.archivedAt == null && a.id !== area.id && !areas.some((c) => c.parentId === a.id && c.archivedAt == null),
  );
  const blocked = preview !== null && (preview.inside > 0 || preview.privateOpen > 0);
  return (
    <ActionDialog
      title={copy.map.archiveTitle(area.name)}
      confirm={copy.map.confirmArchive}
      danger
      disabled={blocked || (onPreview !== undefined && preview === null && error === null)}
      action={() => onRemove(moveTo === "" ? undefined : moveTo)}
      run={run}
      busy={busy}
      onClose={onClose}
    >
      <div className="ui-stack">
        {onPreview && preview === null && error === null ? <ProgressLine label={copy.map.checking} showLabel /> : null}
        {preview ? <p>{copy.map.archiveCounts(preview.open, preview.done)}</p> : null}
        {preview && preview.inside > 0 ? (
          <Notice tone="warning">{copy.map.archiveInside(preview.inside)}</Notice>
        ) : null}
        {preview && preview.privateOpen > 0 ? (
          <Notice tone="warning">{copy.map.archivePrivate(preview.privateOpen)}</Notice>
        ) : null}
        {preview && preview.open > 0 && !blocked ? (
          <Select
            label={copy.map.moveOpenTo}
            value={moveTo}
            onChange={(e) => setMoveTo(e.currentTarget.value)}
            options={[
              { value: "", label: copy.map.keepOpenHere },
              ...targets.map((a) => ({ value: a.id, label: subjectPath(areas, a.id) })),
            ]}
          />
        ) : null}
        {error ? <Notice tone="error">{error}</Notice> : null}
      </div>
    </ActionDialog>
  );
}

function AddSubjectDialog({
  areas,
  people,
  meId,
  onClose,
  onAdd,
  onAdded,
}: {
  areas: readonly Area[];
  people: readonly Person[];
  meId: string;
  onClose: () => void;
  onAdd: NonNullable<SubjectWorkspaceProps["onAddSubject"]>;
  /** The subject is on the map: show it. */
  onAdded: (subjectId: string) => void;
}) {
  const [name, setName] = useState("");
  const [owner, setOwner] = useState(meId);
  const [parent, setParent] = useState("");
  const [subjectId] = useState(() => freshId("a"));
  const { busy, error, run } = useAction();
  const parents = areas.filter((a) => a.archivedAt == null && a.catchAll !== true);
  const owners = people.filter((p) => p.deactivatedAt == null && p.membershipKind !== "collaborator");
  return (
    <ActionDialog
      title={copy.map.addSubject}
      confirm={copy.map.create}
      action={async () => {
        await onAdd(subjectId, name, owner === "" ? [] : [owner], false, parent === "" ? null : parent);
        onAdded(subjectId);
      }}
      run={run}
      busy={busy}
      onClose={onClose}
    >
      <div className="ui-stack">
        <TextField
          label={copy.map.subjectName}
          required
          value={name}
          autoFocus
          onChange={(e) => setName(e.currentTarget.value)}
        />
        <Select
          label={copy.map.owner}
          value={owner}
          onChange={(e) => setOwner(e.currentTarget.value)}
          options={[{ value: "", label: copy.map.nobodyYet }, ...owners.map((p) => ({ value: p.id, label: p.name }))]}
        />
        <Select
          label={copy.map.inside}
          value={parent}
          onChange={(e) => setParent(e.currentTarget.value)}
          options={[
            { value: "", label: copy.map.topLevel },
            ...parents.map((a) => ({ value: a.id, label: subjectPath(areas, a.id) })),
          ]}
        />
        {error ? <Notice tone="error">{error}</Notice> : null}
      </div>
    </ActionDialog>
  );
}

// -- One subject in detail -----------------------------------------------------------------------------------

function SubjectDetail(
  props: SubjectWorkspaceProps & {
    area: Area;
    rows: readonly TreeRow[];
    shownItemId: string | null;
    onBack?: () => void;
  },
) {
  const { area, areas, people, items, offline, onOpen, rows } = props;
  const [dialog, setDialog] = useState<"rename" | "move" | "archive" | null>(null);
  const [email, setEmail] = useState("");
  const invite = useAction();
  const restore = useAction();
  const [invited, setInvited] = useState<string | null>(null);
  const owners = areaOwners(area);
  const open = useMemo(() => openWorkIn(items, area.id), [items, area.id]);
  const archived = area.archivedAt != null;
  const topLevel = rows.some((r) => r.area.id === area.id && r.depth === 0);
  const path = subjectPath(areas, area.id);
  // The item the person was sent to comes into sight: in the list, and in a narrow window's scrolled detail.
  const work = useRef<VirtualListHandle>(null);
  const revealed = useRef<string | null>(null);
  useEffect(() => {
    const id = props.shownItemId;
    if (id === null) revealed.current = null;
    if (id === null || revealed.current === id) return;
    const index = open.findIndex((i) => i.id === id);
    if (index < 0) return;
    revealed.current = id;
    work.current?.scrollToIndex(index, "auto");
    requestAnimationFrame(() => {
      const marked = work.current?.element()?.querySelector<HTMLElement>("[aria-current='true']");
      const detail = marked?.closest<HTMLElement>(".subjects-detail");
      if (!marked || !detail) return;
      // Out of sight below (the detail's foot may lie under a short window's edge): the detail alone scrolls,
      // bringing the item up under the subject's own header, which stays in view.
      const box = detail.getBoundingClientRect();
      const item = marked.getBoundingClientRect();
      if (item.bottom > Math.min(box.bottom, window.innerHeight)) detail.scrollTop += item.top - box.top;
    });
  }, [props.shownItemId, open]);

  return (
    <Page
      level={2}
      title={area.name}
      subtitle={path !== area.name ? path : undefined}
      scroll={false}
      leading={
        props.onBack ? (
          <IconButton label={copy.map.close} icon={<Icon name="arrowLeft" />} onClick={props.onBack} />
        ) : null
      }
      actions={
        <div className="ui-row">
          {topLevel && props.onReorderSubjects ? (
            <>
              <IconButton
                label={copy.map.moveUp(area.name)}
                icon={<Icon name="chevronUp" />}
                onClick={() => {
                  const next = reordered(rows, area.id, -1);
                  if (next) void props.onReorderSubjects!(next);
                }}
              />
              <IconButton
                label={copy.map.moveDown(area.name)}
                icon={<Icon name="chevronDown" />}
                onClick={() => {
                  const next = reordered(rows, area.id, 1);
                  if (next) void props.onReorderSubjects!(next);
                }}
              />
            </>
          ) : null}
          {!archived && props.onRenameSubject ? (
            <Button size="sm" disabled={offline} onClick={() => setDialog("rename")}>
              {copy.map.rename}
            </Button>
          ) : null}
          {!archived && props.onMoveSubject ? (
            <Button size="sm" disabled={offline} onClick={() => setDialog("move")}>
              {copy.map.move}
            </Button>
          ) : null}
          {!archived && props.onRemoveSubject && !area.catchAll ? (
            <Button size="sm" variant="danger" disabled={offline} onClick={() => setDialog("archive")}>
              {copy.map.archive}
            </Button>
          ) : null}
          {archived && props.onRestoreSubject ? (
            <Button
              size="sm"
              variant="primary"
              loading={restore.busy}
              disabled={offline}
              onClick={() => void restore.run(() => props.onRestoreSubject!(area.id))}
            >
              {copy.map.restore}
            </Button>
          ) : null}
        </div>
      }
    >
      <div className="subjects-detail">
        <div className="subjects-detail__facts">
          {area.catchAll ? (
            <p className="ui-muted">
              <Badge tone="info">{copy.map.catchAll}</Badge> {copy.map.catchAllHint}
            </p>
          ) : null}
          {archived ? <Badge tone="warning">{copy.map.archived}</Badge> : null}
          <div className="subjects-detail__owners">
            <h3 className="subjects-detail__heading">{copy.map.owners}</h3>
            {owners.length === 0 ? <p className="ui-muted">{copy.map.noOwners}</p> : null}
            <ul className="subjects-people">
              {owners.map((id) => (
                <li key={id} className="subjects-people__item">
                  <PersonAvatar person={people.find((x) => x.id === id)} size="sm" decorative />
                  <span className="ui-truncate">{personName(people, id)}</span>
                </li>
              ))}
            </ul>
            <p className="ui-muted">
              {copy.map.fallback}: {personName(people, area.fallbackId) || copy.map.noFallback}
            </p>
            {props.onEdit ? (
              <Button size="sm" icon={<Icon name="edit" />} onClick={props.onEdit}>
                {copy.map.editOwners}
              </Button>
            ) : null}
          </div>
          {!archived && props.onInviteToSubject ? (
            <form
              className="subjects-invite"
              onSubmit={(e) => {
                e.preventDefault();
                const to = email.trim();
                void invite
                  .run(() => props.onInviteToSubject!(area.id, to))
                  .then((ok) => {
                    if (ok) {
                      setInvited(copy.map.invited(to));
                      setEmail("");
                    }
                  });
              }}
            >
              <TextField
                label={copy.map.inviteOwner}
                required
                type="email"
                placeholder={copy.map.email}
                value={email}
                error={invite.error ?? undefined}
                onChange={(e) => setEmail(e.currentTarget.value)}
              />
              <Button type="submit" loading={invite.busy} disabled={offline || email.trim() === ""}>
                {copy.map.sendInvite}
              </Button>
            </form>
          ) : null}
          {invited ? (
            <Notice tone="success" onDismiss={() => setInvited(null)}>
              {invited}
            </Notice>
          ) : null}
          {restore.error ? <Notice tone="error">{restore.error}</Notice> : null}
          {offline ? (
            <Notice tone="warning" live={false}>
              {copy.map.offline}
            </Notice>
          ) : null}
        </div>
        <div className="subjects-detail__work">
          <h3 className="subjects-detail__heading">{copy.map.openWork}</h3>
          <div className="subjects-detail__items">
            <VirtualList
              ref={work}
              label={copy.map.openWork}
              items={open}
              getKey={(i) => i.id}
              estimateSize={52}
              renderItem={(item) => (
                <button
                  type="button"
                  className={cx("subjects-item", props.shownItemId === item.id && "subjects-item--inspected")}
                  aria-current={props.shownItemId === item.id ? "true" : undefined}
                  onClick={() => onOpen(item.id)}
                >
                  <span className="subjects-item__body ui-truncate">{item.body}</span>
                  <span className="subjects-item__meta ui-truncate">
                    {personName(people, item.ownerId) || copy.map.noOwners}
                    {item.urgent ? " · !" : ""}
                  </span>
                </button>
              )}
              empty={<EmptyState compact title={copy.map.nothingOpen} level={4} />}
            />
          </div>
        </div>
      </div>
      {dialog === "rename" && props.onRenameSubject ? (
        <RenameDialog
          area={area}
          onClose={() => setDialog(null)}
          onRename={(name) => props.onRenameSubject!(area.id, name)}
        />
      ) : null}
      {dialog === "move" && props.onMoveSubject ? (
        <MoveDialog
          area={area}
          areas={areas}
          onClose={() => setDialog(null)}
          onMove={(parentId) => props.onMoveSubject!(area.id, parentId)}
        />
      ) : null}
      {dialog === "archive" && props.onRemoveSubject ? (
        <ArchiveDialog
          area={area}
          areas={areas}
          onClose={() => setDialog(null)}
          onPreview={props.onPreviewRemoval}
          onRemove={(moveOpenTo) => props.onRemoveSubject!(area.id, moveOpenTo)}
        />
      ) : null}
    </Page>
  );
}

// -- The pane ------------------------------------------------------------------------------------------------

export function SubjectWorkspace(props: SubjectWorkspaceProps) {
  const { areas, items, people, myOrder, offline } = props;
  const [query, setQuery] = useState("");
  const [selected, setSelected] = useState<string | null>(null);
  const [showDetail, setShowDetail] = useState(false);
  const [adding, setAdding] = useState(false);
  const rows = useMemo(() => treeRows(areas, items, myOrder, query), [areas, items, myOrder, query]);
  const archived = useMemo(
    () => (props.onRestoreSubject ? archivedSubjects(areas) : []),
    [areas, props.onRestoreSubject],
  );
  const listEntries = useMemo(
    () => [
      ...rows.map((row) => ({ key: row.area.id, row })),
      ...archived.map((area) => ({ key: area.id, row: { area, depth: 0, open: 0, hasChildren: false } })),
    ],
    [rows, archived],
  );
  const lastTarget = useRef<string | number | null>(null);
  const tree = useRef<VirtualListHandle>(null);
  const journey = props.journey ?? null;
  const travelTo = journey ? journeyTarget(journey, items) : null;
  const glowing = useMemo(
    () => new Set([...(journey?.choices?.areaIds ?? []), ...(journey?.finale ?? []), ...(travelTo ? [travelTo] : [])]),
    [journey, travelTo],
  );

  // The item shown in its subject: the record target's, else the inspected one.
  const [shownItem, setShownItem] = useState<string | null>(null);
  // The subject whose row is brought into view once it is in the list (a new one arrives a moment later).
  const [reveal, setReveal] = useState<string | null>(null);
  // Selects a subject, opens its detail and brings its row into view, past any filter.
  const show = (areaId: string, itemId: string | null) => {
    setQuery("");
    setSelected(areaId);
    setShownItem(itemId);
    setShowDetail(true);
    setReveal(areaId);
  };
  useEffect(() => {
    if (reveal === null) return;
    const index = listEntries.findIndex((entry) => entry.key === reveal);
    if (index < 0) return;
    tree.current?.scrollToIndex(index, "center");
    setReveal(null);
  }, [reveal, listEntries]);
  // A record target (a subject, maybe with an item) or an inspected item selects its subject.
  useEffect(() => {
    const target = props.recordTarget;
    if (target && target.token !== lastTarget.current) {
      lastTarget.current = target.token;
      show(target.subjectId, target.itemId ?? null);
    }
  }, [props.recordTarget]); // eslint-disable-line react-hooks/exhaustive-deps
  useEffect(() => {
    const item = items.find((i) => i.id === props.inspectedItemId);
    if (item?.areaId) show(item.areaId, item.id);
  }, [props.inspectedItemId]); // eslint-disable-line react-hooks/exhaustive-deps

  // The tree follows the travelling work to its subject.
  useEffect(() => {
    if (!travelTo) return;
    setSelected(travelTo);
    const index = listEntries.findIndex((entry) => entry.key === travelTo);
    if (index >= 0) tree.current?.scrollToIndex(index, "center");
  }, [travelTo, journey?.token]);

  const current = areas.find((a) => a.id === selected) ?? null;
  const firstArchived = archived[0]?.id;

  const list = (
    <div className="subjects-tree">
      <VirtualList
        ref={tree}
        label={copy.map.tree}
        items={listEntries}
        getKey={(entry) => entry.key}
        estimateSize={44}
        renderItem={({ row }) => {
          const area = row.area;
          const lit = glowing.has(area.id);
          const ownerIds = areaOwners(area);
          return (
            <>
              {area.id === firstArchived ? <div className="subjects-tree__section">{copy.map.archived}</div> : null}
              <button
                type="button"
                className={cx(
                  "subjects-row",
                  selected === area.id && "subjects-row--selected",
                  area.archivedAt != null && "subjects-row--archived",
                  lit && "subjects-row--lit",
                  journey?.finale?.includes(area.id) && "subjects-row--finale",
                )}
                aria-current={selected === area.id ? "true" : undefined}
                data-depth={Math.min(row.depth, 8)}
                onClick={() => {
                  setSelected(area.id);
                  setShownItem(null);
                  setShowDetail(true);
                }}
              >
                <span className="subjects-row__name ui-truncate">
                  {row.hasChildren ? <Icon name="chevronDown" size={12} /> : null}
                  {area.name}
                </span>
                {area.catchAll ? <Badge tone="info">{copy.map.catchAll}</Badge> : null}
                {ownerIds.length === 0 && area.archivedAt == null ? (
                  <Badge tone="warning">{copy.map.noOwners}</Badge>
                ) : null}
                <span className="subjects-row__owners" aria-hidden="true">
                  {ownerIds.slice(0, 3).map((id) => (
                    <PersonAvatar key={id} person={people.find((x) => x.id === id)} size="xs" decorative />
                  ))}
                </span>
                {row.open > 0 ? <span className="subjects-row__count">{copy.map.openCount(row.open)}</span> : null}
              </button>
            </>
          );
        }}
        empty={
          areas.some((a) => a.archivedAt == null) ? (
            <EmptyState compact title={copy.map.noMatch} />
          ) : (
            <EmptyState
              title={copy.map.empty}
              description={props.onAddSubject ? copy.map.emptyBody : copy.map.emptyMember}
              icon={<Icon name="inbox" size={24} />}
              actions={
                props.onAddSubject ? (
                  <Button variant="primary" disabled={offline} onClick={() => setAdding(true)}>
                    {copy.map.addSubject}
                  </Button>
                ) : undefined
              }
            />
          )
        }
      />
    </div>
  );

  const narrow = useNarrow();
  const detail = current ? (
    <SubjectDetail
      {...props}
      area={current}
      rows={rows}
      shownItemId={shownItem}
      onBack={narrow ? () => setShowDetail(false) : undefined}
    />
  ) : !areas.some((a) => a.archivedAt == null) ? (
    <div className="subjects-detail subjects-detail--none" />
  ) : (
    <div className="subjects-detail subjects-detail--none">
      <EmptyState compact title={copy.map.pickSubject} icon={<Icon name="info" size={24} />} />
    </div>
  );

  return (
    <Page
      title={copy.map.mapTitle}
      subtitle={copy.map.mapIntro}
      scroll={false}
      className="subjects"
      actions={
        <div className="ui-row">
          {props.onEdit ? (
            <Button icon={<Icon name="edit" />} onClick={props.onEdit}>
              {copy.map.editOwners}
            </Button>
          ) : null}
          {props.onAddSubject ? (
            <Button variant="primary" icon={<Icon name="plus" />} disabled={offline} onClick={() => setAdding(true)}>
              {copy.map.addSubject}
            </Button>
          ) : null}
        </div>
      }
      toolbar={
        <TextField
          label={copy.map.filter}
          labelHidden
          type="search"
          placeholder={copy.map.filter}
          value={query}
          leading={<Icon name="search" />}
          onChange={(e) => setQuery(e.currentTarget.value)}
          disabled={journey?.locked === true}
          className="subjects__filter"
        />
      }
    >
      <div className="subjects__body">
        {props.journeyCard || journey ? (
          <div className="subjects-dock">
            {props.journeyCard ?? null}
            {journey ? <JourneyPanel journey={journey} areas={areas} items={items} /> : null}
          </div>
        ) : null}
        <Decisions
          placements={props.placements}
          splits={props.splits}
          areas={areas}
          people={people}
          meId={props.meId}
          offline={offline}
        />
        {props.overviewTrends ?? null}
        <div className="subjects__split">
          <SplitPane
            list={list}
            detail={detail}
            listLabel={copy.map.tree}
            showDetail={showDetail && current !== null}
          />
        </div>
      </div>
      {adding && props.onAddSubject ? (
        <AddSubjectDialog
          areas={areas}
          people={people}
          meId={props.meId}
          onClose={() => setAdding(false)}
          onAdd={props.onAddSubject}
          onAdded={(id) => show(id, null)}
        />
      ) : null}
    </Page>
  );
}
