// The owner editor: who owns each subject, who backs them up, how news arrives, and new subjects.
import { useMemo, useState } from "react";
import { areaOwners, subjectPath, type Area, type AreaCadence, type Person } from "@orvanet/shared";
import { copy } from "../../copy";
import { Avatar, Badge, Button, EmptyState, Icon, IconButton, Notice, Page, Select, TextField, VirtualList } from "../../ui";
import { Switch } from "../../ui/frame";
import { treeRows } from "./map-model";
import "./subjects.css";
import { failureText } from "../../core/api";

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

interface RowProps {
  area: Area;
  areas: readonly Area[];
  people: readonly Person[];
  offers: readonly OwnerOfferEntry[];
  error: string | null;
  saved: string | null;
  onResult: (areaId: string, result: { error: string | null; saved: string | null }) => void;
  props: OwnershipDirectoryProps;
}

function OwnerRow({ area, areas, people, offers, error, saved, onResult, props }: RowProps) {
  const current = areaOwners(area);
  const [owners, setOwners] = useState<string[]>(current);
  const [name, setName] = useState(area.name);
  const [catchAll, setCatchAll] = useState(area.catchAll === true);
  const [cadence, setCadence] = useState<AreaCadence>(area.cadence ?? "company");
  const [busy, setBusy] = useState(false);
  const nameOf = (id: string) => people.find((p) => p.id === id)?.name ?? "?";
  const candidates = people.filter((p) => p.deactivatedAt == null && !owners.includes(p.id));
  const detailsChanged = name.trim() !== area.name || catchAll !== (area.catchAll === true) || cadence !== (area.cadence ?? "company");

  const run = async (action: () => Promise<unknown>, done: string | null) => {
    setBusy(true);
    onResult(area.id, { error: null, saved: null });
    try {
      await action();
      onResult(area.id, { error: null, saved: done });
    } catch (failure) {
      onResult(area.id, { error: failureText(failure), saved: null });
    } finally {
      setBusy(false);
    }
  };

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
            <Avatar name={nameOf(id)} size="xs" decorative />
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
            options={[{ value: "", label: copy.map.addOwner }, ...candidates.map((p) => ({ value: p.id, label: p.name }))]}
          />
        ) : null}
        {!same(owners, current) ? (
          <Button size="sm" variant="primary" loading={busy} onClick={() => void run(() => props.onSetOwner(area.id, owners, current), copy.map.ownersSaved)}>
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
            void run(() => props.onSetFallback(area.id, value === "" ? null : value), null);
          }}
          options={[
            { value: "", label: copy.map.noFallback },
            ...people.filter((p) => p.deactivatedAt == null).map((p) => ({ value: p.id, label: p.name }))
          ]}
        />
        <TextField label={copy.map.subjectName} size="sm" required value={name} onChange={(e) => setName(e.currentTarget.value)} />
        <Select
          label={copy.map.cadence}
          size="sm"
          value={cadence}
          onChange={(e) => setCadence(e.currentTarget.value as AreaCadence)}
          options={[
            { value: "company", label: copy.map.cadenceCompany },
            { value: "hourly", label: copy.map.cadenceHourly },
            { value: "daily", label: copy.map.cadenceDaily }
          ]}
        />
        <Switch label={copy.map.makeCatchAll} checked={catchAll} onCheckedChange={setCatchAll} />
        {detailsChanged ? (
          <Button
            size="sm"
            loading={busy}
            onClick={() =>
              void run(
                () =>
                  props.onRename(
                    area.id,
                    name,
                    catchAll !== (area.catchAll === true) ? catchAll : undefined,
                    cadence !== (area.cadence ?? "company") ? cadence : undefined
                  ),
                null
              )
            }
          >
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
  const [results, setResults] = useState<Record<string, { error: string | null; saved: string | null }>>({});
  const [name, setName] = useState("");
  const [owner, setOwner] = useState(meId);
  const [adding, setAdding] = useState(false);
  const [addError, setAddError] = useState<string | null>(null);
  const rows = useMemo(() => treeRows(areas, []), [areas]);
  const owners = people.filter((p) => p.deactivatedAt == null);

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
        <Button variant="primary" icon={<Icon name="check" />} onClick={props.onDone}>
          {copy.map.done}
        </Button>
      }
    >
      <div className="owners-editor">
        <form
          className="owners-add"
          onSubmit={(e) => {
            e.preventDefault();
            void add();
          }}
        >
          <TextField label={copy.map.subjectName} required value={name} error={addError ?? undefined} onChange={(e) => setName(e.currentTarget.value)} />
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
            label={copy.map.editorTitle}
            items={rows}
            getKey={(row) => `${row.area.id}:${areaOwners(row.area).join(",")}:${row.area.name}:${row.area.catchAll === true}:${row.area.cadence ?? ""}`}
            estimateSize={168}
            renderItem={(row) => (
              <OwnerRow
                area={row.area}
                areas={areas}
                people={people}
                offers={suggestions.filter((s) => s.areaId === row.area.id)}
                error={results[row.area.id]?.error ?? null}
                saved={results[row.area.id]?.saved ?? null}
                onResult={(areaId, result) => setResults((all) => ({ ...all, [areaId]: result }))}
                props={props}
              />
            )}
            empty={<EmptyState title={copy.map.empty} description={copy.map.emptyBody} icon={<Icon name="inbox" size={24} />} />}
          />
        </div>
      </div>
    </Page>
  );
}
