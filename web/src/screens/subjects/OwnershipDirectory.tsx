// The owner editor: who owns each subject, who backs them up, how news arrives, and new subjects.
import { useEffect, useMemo, useRef, useState } from "react";
import { areaOwners, subjectPath, type Area, type AreaCadence, type Person } from "@orvanet/shared";
import { copy } from "../../copy";
import {
  Badge,
  Button,
  EmptyState,
  Icon,
  IconButton,
  Notice,
  Page,
  Select,
  TextField,
  VirtualList,
  type VirtualListHandle,
} from "../../ui";
import { PersonAvatar, showToast, Switch } from "../../ui/frame";
import { treeRows } from "./map-model";
import "./subjects.css";
import { ApiError, failureText } from "../../core/api";

export interface OwnerOfferEntry {
  areaId: string;
  personId: string;
}

export interface OwnershipDirectoryProps {
  areas: readonly Area[];
  people: readonly Person[];
  /** The earned owner offers. */
  suggestions: readonly OwnerOfferEntry[];
  meId: string;
  onDone: () => void;
  onSetOwner: (areaId: string, personIds: string[], expectedOwnerIds: string[]) => Promise<void>;
  onSetFallback: (areaId: string, personId: string | null) => Promise<void>;
  onAddArea: (name: string, ownerId: string | null) => Promise<unknown>;
  onRename: (areaId: string, name: string, catchAll?: boolean, cadence?: AreaCadence) => Promise<void>;
}

const same = (a: readonly string[], b: readonly string[]) => a.length === b.length && a.every((x, i) => x === b[i]);

/**
 * What the person changed in one subject's row and has not saved yet. Held by the editor, not the row: a row
 * scrolled out of the list, or redrawn by a refreshed map, keeps it, and Done saves it.
 */
interface RowDraft {
  owners?: string[];
  /** The owners as they were when the change began: the service refuses the change if they moved meanwhile. */
  base?: string[];
  name?: string;
  catchAll?: boolean;
  cadence?: AreaCadence;
}

interface RowValues {
  owners: string[];
  name: string;
  catchAll: boolean;
  cadence: AreaCadence;
  ownersChanged: boolean;
  detailsChanged: boolean;
}

function rowValues(area: Area, draft: RowDraft | undefined): RowValues {
  const current = areaOwners(area);
  const owners = draft?.owners ?? current;
  const name = draft?.name ?? area.name;
  const catchAll = draft?.catchAll ?? area.catchAll === true;
  const cadence = draft?.cadence ?? area.cadence ?? "company";
  return {
    owners,
    name,
    catchAll,
    cadence,
    ownersChanged: !same(owners, current),
    detailsChanged:
      name.trim() !== area.name || catchAll !== (area.catchAll === true) || cadence !== (area.cadence ?? "company"),
  };
}

type RowResult = { error: string | null; saved: string | null };

interface RowProps {
  area: Area;
  areas: readonly Area[];
  people: readonly Person[];
  offers: readonly OwnerOfferEntry[];
  draft: RowDraft | undefined;
  busy: boolean;
  error: string | null;
  saved: string | null;
  onDraft: (areaId: string, change: RowDraft) => void;
  onSaveOwners: (area: Area) => void;
  onSaveDetails: (area: Area) => void;
  onSetFallback: (area: Area, personId: string | null) => void;
  onResult: (areaId: string, result: RowResult) => void;
}

function OwnerRow({
  area,
  areas,
  people,
  offers,
  draft,
  busy,
  error,
  saved,
  onDraft,
  onSaveOwners,
  onSaveDetails,
  onSetFallback,
  onResult,
}: RowProps) {
  const { owners, name, catchAll, cadence, ownersChanged, detailsChanged } = rowValues(area, draft);
  const nameOf = (id: string) => people.find((p) => p.id === id)?.name ?? "?";
  const candidates = people.filter((p) => p.deactivatedAt == null && !owners.includes(p.id));
  const setOwners = (next: string[]) => onDraft(area.id, { owners: next, base: draft?.base ?? areaOwners(area) });

  return (
    <div className="owners-row">
      <div className="owners-row__head">
        <span className="owners-row__name ui-truncate">{subjectPath(areas, area.id)}</span>
        {area.catchAll ? <Badge tone="info">{copy.map.catchAll}</Badge> : null}
      </div>
      <div className="owners-row__chips" aria-label={copy.map.owners} role="group">
        {owners.length === 0 ? <span className="ui-muted">{copy.map.noOwners}</span> : null}
        {owners.map((id, index) => (
          <span key={id} className="owners-chip">
            <PersonAvatar person={people.find((p) => p.id === id)} fallbackName={nameOf(id)} size="xs" decorative />
            {nameOf(id)}
            {index === 0 && owners.length > 1 ? <Badge>{copy.map.primary}</Badge> : null}
            <IconButton
              size="sm"
              label={copy.map.removeOwner(nameOf(id))}
              icon={<Icon name="close" size={12} />}
              onClick={() => setOwners(owners.filter((o) => o !== id))}
            />
          </span>
        ))}
        {candidates.length > 0 ? (
          <Select
            label={copy.map.addOwner}
            labelHidden
            size="sm"
            value=""
            onChange={(e) => {
              const id = e.currentTarget.value;
              if (id) setOwners([...owners, id]);
            }}
            options={[
              { value: "", label: copy.map.addOwner },
              ...candidates.map((p) => ({ value: p.id, label: p.name })),
            ]}
          />
        ) : null}
        {ownersChanged ? (
          <Button size="sm" variant="primary" loading={busy} onClick={() => onSaveOwners(area)}>
            {copy.map.saveOwners}
          </Button>
        ) : null}
      </div>
      {offers
        .filter((o) => !owners.includes(o.personId))
        .map((o) => (
          <div key={o.personId} className="owners-offer">
            <Icon name="info" size={14} />
            <span>{copy.map.offer(nameOf(o.personId))}</span>
            <Button size="sm" variant="ghost" onClick={() => setOwners([...owners, o.personId])}>
              {copy.map.makeOwner(nameOf(o.personId))}
            </Button>
          </div>
        ))}
      <div className="owners-row__controls">
        <Select
          label={copy.map.fallback}
          size="sm"
          value={area.fallbackId ?? ""}
          disabled={busy}
          onChange={(e) => {
            const value = e.currentTarget.value;
            onSetFallback(area, value === "" ? null : value);
          }}
          options={[
            { value: "", label: copy.map.noFallback },
            ...people.filter((p) => p.deactivatedAt == null).map((p) => ({ value: p.id, label: p.name })),
          ]}
        />
        <TextField
          label={copy.map.subjectName}
          size="sm"
          required
          value={name}
          onChange={(e) => onDraft(area.id, { name: e.currentTarget.value })}
        />
        <Select
          label={copy.map.cadence}
          size="sm"
          value={cadence}
          onChange={(e) => onDraft(area.id, { cadence: e.currentTarget.value as AreaCadence })}
          options={[
            { value: "company", label: copy.map.cadenceCompany },
            { value: "hourly", label: copy.map.cadenceHourly },
            { value: "daily", label: copy.map.cadenceDaily },
          ]}
        />
        <Switch
          label={copy.map.makeCatchAll}
          checked={catchAll}
          onCheckedChange={(on) => onDraft(area.id, { catchAll: on })}
        />
        {detailsChanged ? (
          <Button size="sm" loading={busy} onClick={() => onSaveDetails(area)}>
            {copy.map.save}
          </Button>
        ) : null}
      </div>
      {error ? <Notice tone="error">{error}</Notice> : null}
      {saved ? (
        <Notice tone="success" onDismiss={() => onResult(area.id, { error: null, saved: null })}>
          {saved}
        </Notice>
      ) : null}
    </div>
  );
}

export function OwnershipDirectory(props: OwnershipDirectoryProps) {
  const { areas, people, suggestions, meId } = props;
  const [results, setResults] = useState<Record<string, RowResult>>({});
  const [drafts, setDrafts] = useState<Record<string, RowDraft>>({});
  const [busy, setBusy] = useState<ReadonlySet<string>>(() => new Set());
  const [finishing, setFinishing] = useState(false);
  const [unsaved, setUnsaved] = useState(false);
  const [name, setName] = useState("");
  const [owner, setOwner] = useState(meId);
  const [adding, setAdding] = useState(false);
  const [addError, setAddError] = useState<string | null>(null);
  const list = useRef<VirtualListHandle>(null);
  const rows = useMemo(() => treeRows(areas, []), [areas]);
  const owners = people.filter((p) => p.deactivatedAt == null);
  // Saves read the drafts of the moment, not those of the render that started them; every change goes through
  // here, so they hold even before the next render (a save that ends just as the editor closes).
  const latest = useRef(drafts);
  const setLatest = (next: Record<string, RowDraft>) => {
    latest.current = next;
    setDrafts(next);
  };
  // The rows with a save on its way, and the service's words for the last refusal of each.
  const sending = useRef(new Set<string>());
  const refusals = useRef<Record<string, string>>({});
  const gone = useRef(false);

  const result = (areaId: string, next: RowResult) => setResults((all) => ({ ...all, [areaId]: next }));
  const draft = (areaId: string, change: RowDraft) => {
    setUnsaved(false);
    setLatest({ ...latest.current, [areaId]: { ...latest.current[areaId], ...change } });
  };
  const forget = (areaId: string, keys: (keyof RowDraft)[]) => {
    const rest = { ...latest.current[areaId] };
    for (const key of keys) delete rest[key];
    const next = { ...latest.current };
    if (Object.keys(rest).length === 0) delete next[areaId];
    else next[areaId] = rest;
    setLatest(next);
  };

  /** Runs one save of a row; resolves whether it went through, with the row's notice set either way. */
  const run = async (
    areaId: string,
    action: () => Promise<unknown>,
    done: string | null,
    onRefused?: (failure: unknown) => void,
  ): Promise<boolean> => {
    setBusy((all) => new Set(all).add(areaId));
    sending.current.add(areaId);
    result(areaId, { error: null, saved: null });
    try {
      await action();
      result(areaId, { error: null, saved: done });
      return true;
    } catch (failure) {
      onRefused?.(failure);
      refusals.current[areaId] = failureText(failure);
      result(areaId, { error: refusals.current[areaId], saved: null });
      return false;
    } finally {
      sending.current.delete(areaId);
      setBusy((all) => {
        const next = new Set(all);
        next.delete(areaId);
        return next;
      });
    }
  };

  const saveOwners = async (area: Area): Promise<boolean> => {
    const values = rowValues(area, latest.current[area.id]);
    if (!values.ownersChanged) return true;
    const expected = latest.current[area.id]?.base ?? areaOwners(area);
    // Someone else changed the owners meanwhile: the row shows theirs, from the refreshed map, beside the refusal.
    const conflict = (failure: unknown) => {
      if (failure instanceof ApiError && failure.status === 409) forget(area.id, ["owners", "base"]);
    };
    const ok = await run(
      area.id,
      () => props.onSetOwner(area.id, values.owners, expected),
      copy.map.ownersSaved,
      conflict,
    );
    if (ok) forget(area.id, ["owners", "base"]);
    return ok;
  };
  const saveDetails = async (area: Area): Promise<boolean> => {
    const values = rowValues(area, latest.current[area.id]);
    if (!values.detailsChanged) return true;
    const ok = await run(
      area.id,
      () =>
        props.onRename(
          area.id,
          values.name,
          values.catchAll !== (area.catchAll === true) ? values.catchAll : undefined,
          values.cadence !== (area.cadence ?? "company") ? values.cadence : undefined,
        ),
      null,
    );
    if (ok) forget(area.id, ["name", "catchAll", "cadence"]);
    return ok;
  };

  const unsavedRows = () =>
    rows.filter((row) => {
      const values = rowValues(row.area, latest.current[row.area.id]);
      return values.ownersChanged || values.detailsChanged;
    });

  // Done keeps what the person changed: every unsaved row is saved first, and the editor closes only when all
  // of it went through. A refused change stays on its row with the service's words.
  const finish = async () => {
    if (finishing) return;
    const changed = unsavedRows();
    if (changed.length === 0) {
      props.onDone();
      return;
    }
    setFinishing(true);
    setUnsaved(false);
    let firstFailed = -1;
    for (const row of changed) {
      // Left meanwhile: the rest is saved as the editor went.
      if (gone.current) return;
      const ok = (await saveOwners(row.area)) && (await saveDetails(row.area));
      if (!ok && firstFailed < 0) firstFailed = rows.indexOf(row);
    }
    if (gone.current) return;
    setFinishing(false);
    if (firstFailed < 0) {
      props.onDone();
      return;
    }
    setUnsaved(true);
    list.current?.scrollToIndex(firstFailed, "start");
  };

  // Leaving another way than Done (a journey starting, "Open subject", the client drawn anew in another language)
  // saves the same as Done. With the rows gone, a refusal is said in the window's toast.
  const leave = useRef(() => {});
  leave.current = () => {
    const changed = unsavedRows().filter((row) => !sending.current.has(row.area.id));
    if (changed.length === 0) return;
    void (async () => {
      let refusal: string | null = null;
      for (const row of changed) {
        const ok = (await saveOwners(row.area)) && (await saveDetails(row.area));
        if (!ok) refusal ??= refusals.current[row.area.id] ?? copy.ui.failed;
      }
      if (refusal !== null) showToast({ text: copy.map.leftUnsaved(refusal), tone: "error" });
    })();
  };
  useEffect(() => {
    gone.current = false;
    return () => {
      gone.current = true;
      leave.current();
    };
  }, []);

  const add = async () => {
    setAdding(true);
    setAddError(null);
    try {
      await props.onAddArea(name, owner === "" ? null : owner);
      setName("");
    } catch (failure) {
      setAddError(failureText(failure));
    } finally {
      setAdding(false);
    }
  };

  return (
    <Page
      title={copy.map.editorTitle}
      subtitle={copy.map.editorIntro}
      scroll={false}
      actions={
        <Button variant="primary" icon={<Icon name="check" />} loading={finishing} onClick={() => void finish()}>
          {copy.map.done}
        </Button>
      }
    >
      <div className="owners-editor">
        {unsaved ? (
          <Notice tone="error" onDismiss={() => setUnsaved(false)}>
            {copy.map.doneUnsaved}
          </Notice>
        ) : null}
        <form
          className="owners-add"
          onSubmit={(e) => {
            e.preventDefault();
            void add();
          }}
        >
          <TextField
            label={copy.map.subjectName}
            required
            value={name}
            error={addError ?? undefined}
            onChange={(e) => setName(e.currentTarget.value)}
          />
          <Select
            label={copy.map.owner}
            value={owner}
            onChange={(e) => setOwner(e.currentTarget.value)}
            options={[{ value: "", label: copy.map.nobodyYet }, ...owners.map((p) => ({ value: p.id, label: p.name }))]}
          />
          <Button type="submit" loading={adding} icon={<Icon name="plus" />}>
            {copy.map.addSubject}
          </Button>
        </form>
        <div className="owners-editor__list">
          <VirtualList
            ref={list}
            label={copy.map.editorTitle}
            items={rows}
            getKey={(row) => row.area.id}
            estimateSize={168}
            renderItem={(row) => (
              <OwnerRow
                area={row.area}
                areas={areas}
                people={people}
                offers={suggestions.filter((s) => s.areaId === row.area.id)}
                draft={drafts[row.area.id]}
                busy={busy.has(row.area.id)}
                error={results[row.area.id]?.error ?? null}
                saved={results[row.area.id]?.saved ?? null}
                onDraft={draft}
                onSaveOwners={(area) => void saveOwners(area)}
                onSaveDetails={(area) => void saveDetails(area)}
                onSetFallback={(area, personId) =>
                  void run(area.id, () => props.onSetFallback(area.id, personId), null)
                }
                onResult={result}
              />
            )}
            empty={
              <EmptyState
                title={copy.map.empty}
                description={copy.map.emptyBody}
                icon={<Icon name="inbox" size={24} />}
              />
            }
          />
        </div>
      </div>
    </Page>
  );
}
