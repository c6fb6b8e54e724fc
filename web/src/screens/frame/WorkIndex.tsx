// The search results and the archive: the visible work matching the search, or what this person archived.
import { useMemo, useState } from "react";
import type { Item } from "@orvanet/shared";
import { copy } from "../../copy";
import type { State } from "../../core/state";
import { Button, EmptyState, Icon, Notice, Page, VirtualList } from "../../ui";
import { archivedItems, postsMatching, searchWork } from "./work";

export interface DesignWorkIndexProps {
  /** The visible (access-scoped) state. */
  state: State;
  mode: "search" | "archive";
  query: string | null;
  selectedPerson: string | null;
  now: string;
  onOpen(itemId: string): void;
  onRestore(itemId: string): Promise<void>;
  onSubject(areaId: string): void;
}

function firstLine(item: Item): string {
  return item.body.split("\n")[0] ?? "";
}

export function DesignWorkIndex(props: DesignWorkIndexProps) {
  const { state, mode } = props;
  const query = props.query ?? "";
  const [failed, setFailed] = useState(false);
  const [restoring, setRestoring] = useState<string | null>(null);
  const items = useMemo(
    () => (mode === "archive" ? archivedItems(state) : postsMatching(state, query, props.selectedPerson)),
    [mode, state, query, props.selectedPerson],
  );
  const subjects = useMemo(
    () => (mode === "search" ? searchWork(state, query).filter((hit) => hit.kind === "subject") : []),
    [mode, state, query],
  );
  const person = props.selectedPerson ? state.people.find((p) => p.id === props.selectedPerson) : undefined;
  const names = useMemo(() => new Map(state.people.map((p) => [p.id, p.name])), [state.people]);
  const areas = useMemo(() => new Map(state.areas.map((a) => [a.id, a.name])), [state.areas]);

  const restore = (itemId: string) => {
    setFailed(false);
    setRestoring(itemId);
    props
      .onRestore(itemId)
      .catch(() => setFailed(true))
      .finally(() => setRestoring(null));
  };

  const title = mode === "archive" ? copy.frame.archive : copy.frame.searchResults;
  const subtitle =
    mode === "archive"
      ? copy.frame.archiveIntro
      : person
        ? person.id === state.meId
          ? copy.frame.searchForYou(query)
          : copy.frame.searchFor(query, person.name)
        : copy.frame.searchQuery(query);
  return (
    <Page title={title} subtitle={subtitle} scroll={false} className="frame-index">
      {failed ? <Notice tone="error">{copy.ui.failed}</Notice> : null}
      {subjects.length > 0 ? (
        <div className="frame-index__subjects" role="group" aria-label={copy.frame.subjects}>
          {subjects.map((hit) => (
            <Button key={hit.id} size="sm" icon={<Icon name="pin" size={14} />} onClick={() => props.onSubject(hit.id)}>
              {hit.kind === "subject" ? hit.area.name : null}
            </Button>
          ))}
        </div>
      ) : null}
      <VirtualList
        label={title}
        items={items}
        getKey={(item) => item.id}
        estimateSize={56}
        paddingStart={4}
        paddingEnd={8}
        empty={
          <EmptyState
            icon={<Icon name={mode === "archive" ? "clock" : "search"} size={24} />}
            title={mode === "archive" ? copy.frame.archiveEmpty : copy.frame.noResults(query)}
            compact
          />
        }
        renderItem={(item) => (
          <div className="frame-index__row">
            <button type="button" className="frame-index__open" onClick={() => props.onOpen(item.id)}>
              <span className="frame-index__title ui-truncate">{firstLine(item)}</span>
              <span className="frame-index__meta ui-truncate">
                {[names.get(item.senderId), item.areaId ? areas.get(item.areaId) : undefined]
                  .filter(Boolean)
                  .join(" · ")}
              </span>
            </button>
            {mode === "archive" ? (
              <Button size="sm" loading={restoring === item.id} onClick={() => restore(item.id)}>
                {copy.frame.restore}
              </Button>
            ) : null}
          </div>
        )}
      />
    </Page>
  );
}
