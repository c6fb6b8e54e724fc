// The "Not mine" sheet: send the item back, or point it to the subject it belongs to.
import { useMemo, useState } from "react";
import { copy } from "../../copy";
import { Button, EmptyState, Icon, Sheet, TextField } from "../../ui";
import { subjectPath } from "./model";
import type { SuggestSheetProps } from "./types";

export function SuggestSheet({ areas, tree, onSuggest, onSkip, onCancel }: SuggestSheetProps) {
  const [query, setQuery] = useState("");
  const rows = useMemo(() => {
    const needle = query.trim().toLocaleLowerCase();
    return areas
      .map((a) => ({ area: a, path: subjectPath(a, tree) }))
      .filter((r) => needle === "" || r.path.toLocaleLowerCase().includes(needle))
      .sort((a, b) => (a.path < b.path ? -1 : a.path > b.path ? 1 : 0));
  }, [areas, tree, query]);
  return (
    <Sheet
      open
      onOpenChange={(open) => !open && onCancel()}
      title={copy.conversation.suggestTitle}
      description={copy.conversation.suggestIntro}
      footer={
        <>
          <Button onClick={onCancel}>{copy.conversation.cancel}</Button>
          <Button variant="primary" onClick={onSkip}>
            {copy.conversation.suggestSkip}
          </Button>
        </>
      }
    >
      <div className="ui-stack">
        {areas.length > 0 ? (
          <TextField
            type="search"
            label={copy.conversation.findSubject}
            leading={<Icon name="search" size={14} />}
            value={query}
            onChange={(e) => setQuery(e.target.value)}
          />
        ) : null}
        {areas.length === 0 ? (
          <EmptyState compact title={copy.conversation.suggestNone} />
        ) : rows.length === 0 ? (
          <EmptyState compact title={copy.conversation.noSubjects} />
        ) : (
          <ul className="conv-choices" aria-label={copy.conversation.suggestTitle}>
            {rows.map(({ area, path }) => (
              <li key={area.id}>
                <button type="button" className="conv-choice" onClick={() => onSuggest(area.id)}>
                  <span className="ui-truncate">{path}</span>
                  <Icon name="chevronRight" size={14} />
                </button>
              </li>
            ))}
          </ul>
        )}
      </div>
    </Sheet>
  );
}
