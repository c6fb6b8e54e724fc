// The Ask AI overlay. No AI answers questions from this build, and the panel says so; what the person writes
// still goes somewhere real: into a request (the Box opens holding it) or, with talks, into a new talk.
import { useEffect, useRef, useState, useSyncExternalStore, type KeyboardEvent } from "react";
import type { Item } from "@orvanet/shared";
import { copy, useLanguage } from "../../copy";
import type { AskPlace } from "../../core/state/ask-place";
import { useAgentPreparations, type PreparationStore } from "../../core/caches/preparations";
import { Button, Dialog, Notice, TextArea } from "../../ui";
import "./ask.css";
import { failureText } from "../../core/api";

/** What the panel reads of the state store (the page's Store fits it). */
export interface AskStore extends PreparationStore {
  get(): ReturnType<PreparationStore["get"]> & { items?: readonly Pick<Item, "id" | "body">[] };
}

export interface AskPanelProps {
  /** Where Ask AI was opened from, when no item is open. */
  place: AskPlace | null;
  /** The open item, with the way to its preparation. */
  task?: { item: Item; onReviewPreparation: () => void } | null;
  onClose: () => void;
  store: AskStore;
  token: string | null;
  onConnections: () => void;
  /** Opens an item; a rejection carries the readable reason it could not open. */
  onOpen: (itemId: string, signal?: AbortSignal) => void | Promise<unknown>;
  /** Starts a request from the text. */
  onDraft: (text: string) => void;
  /** Starts a talk with the text; only with talks. */
  onStartTalk?: (text: string) => void;
}

const TITLE_MAX = 80;
const NO_ITEMS: readonly Pick<Item, "id" | "body">[] = Object.freeze([]);

/** The first line of an item's text, short enough for a button or a heading. */
export function itemTitle(body: string | undefined): string {
  const line =
    (body ?? "")
      .split("\n")
      .find((l) => l.trim() !== "")
      ?.trim() ?? "";
  if (line === "") return copy.askAi.untitled;
  const chars = [...line];
  return chars.length > TITLE_MAX ? `${chars.slice(0, TITLE_MAX - 1).join("")}…` : line;
}

export function AskPanel({
  place,
  task,
  onClose,
  store,
  token,
  onConnections,
  onOpen,
  onDraft,
  onStartTalk,
}: AskPanelProps) {
  useLanguage();
  const [text, setText] = useState("");
  const [opening, setOpening] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const field = useRef<HTMLTextAreaElement>(null);
  const inFlight = useRef<AbortController | null>(null);
  const items = useSyncExternalStore(store.subscribe, () => store.get().items ?? NO_ITEMS);
  const ready = useAgentPreparations(store, token).entries.filter((entry) => entry.state === "ready");
  useEffect(() => () => inFlight.current?.abort(), []);

  const titles = new Map(items.map((i) => [i.id, i.body]));
  const about = task
    ? copy.askAi.aboutItem(itemTitle(task.item.body))
    : place?.label
      ? place.kind === "task"
        ? copy.askAi.aboutItem(place.label)
        : copy.askAi.aboutSubject(place.label)
      : undefined;
  const trimmed = text.trim();

  const open = async (itemId: string) => {
    inFlight.current?.abort();
    const controller = new AbortController();
    inFlight.current = controller;
    setOpening(itemId);
    setError(null);
    try {
      await onOpen(itemId, controller.signal);
    } catch (reason) {
      if (!controller.signal.aborted) setError(failureText(reason));
    } finally {
      if (inFlight.current === controller) {
        inFlight.current = null;
        if (!controller.signal.aborted) setOpening(null);
      }
    }
  };
  const draft = () => {
    if (trimmed !== "") onDraft(trimmed);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === "Enter" && (event.metaKey || event.ctrlKey)) {
      event.preventDefault();
      draft();
    }
  };

  return (
    <Dialog
      open
      onOpenChange={(next) => !next && onClose()}
      title={copy.askAi.title}
      description={about}
      size="md"
      initialFocus={field}
      className="ask-panel"
      footer={
        <div className="ask-panel__footer">
          <div className="ask-panel__footer-start">
            <Button variant="ghost" onClick={onClose}>
              {copy.askAi.close}
            </Button>
            <Button variant="ghost" onClick={onConnections}>
              {copy.shell.openConnections}
            </Button>
          </div>
          <div className="ask-panel__footer-end">
            {onStartTalk ? (
              <Button disabled={trimmed === ""} onClick={() => onStartTalk(trimmed)}>
                {copy.askAi.startTalk}
              </Button>
            ) : null}
            <Button variant="primary" disabled={trimmed === ""} onClick={draft}>
              {copy.askAi.startRequest}
            </Button>
          </div>
        </div>
      }
    >
      <div className="ui-stack">
        <Notice tone="info" live={false}>
          {copy.askAi.unavailable} {copy.askAi.instead}
        </Notice>
        <TextArea
          ref={field}
          label={copy.askAi.promptLabel}
          placeholder={copy.askAi.promptPlaceholder}
          value={text}
          onChange={(event) => setText(event.target.value)}
          onKeyDown={onKeyDown}
          autoResize
          rows={3}
          maxRows={10}
        />
        {error ? <Notice tone="error">{error}</Notice> : null}
        {task ? (
          <div className="ui-row">
            <Button variant="ghost" onClick={task.onReviewPreparation}>
              {copy.askAi.reviewPreparation}
            </Button>
          </div>
        ) : null}
        {ready.length > 0 ? (
          <section className="ask-panel__ready" aria-labelledby="ask-panel-ready">
            <h3 id="ask-panel-ready" className="ask-panel__heading">
              {copy.askAi.readyTitle}
            </h3>
            <ul className="ask-panel__list">
              {ready.map((entry) => (
                <li key={entry.itemId}>
                  <Button
                    variant="ghost"
                    block
                    className="ask-panel__item"
                    loading={opening === entry.itemId}
                    onClick={() => void open(entry.itemId)}
                  >
                    <span className="ui-truncate">{itemTitle(titles.get(entry.itemId))}</span>
                  </Button>
                </li>
              ))}
            </ul>
          </section>
        ) : null}
      </div>
    </Dialog>
  );
}
