// The top bar: home, the search over the visible work with its result list, and the frame's buttons.
import { memo, useEffect, useId, useMemo, useState, type KeyboardEvent, type ReactNode } from "react";
import { copy } from "../../copy";
import type { State } from "../../core/state";
import { BrandMark, Button, Count, Icon, IconButton } from "../../ui";
import { Menu, MenuItem, MenuLabel, SearchField } from "../../ui/frame";
import type { TalkSearchHit } from "../talks";
import type { SearchEntry } from "./navigation";
import { searchWork, type Mention, type SearchHit } from "./work";

export interface DesignTopbarProps {
  /** The visible (access-scoped) state: the search never lists what this person may not open. */
  state: Pick<State, "people" | "areas" | "items">;
  narrow: boolean;
  onMobileMenu(): void;
  company: ReactNode;
  /** A change clears the search field. */
  resetKey: number;
  onSelect(entry: SearchEntry, query: string): void;
  onSearch(query: string): void;
  onAskAi(): void;
  onSettings(): void;
  onHelp(): void;
  onWrite(): void;
  onHome(): void;
  /** The talk search, only while talks are available; a failed search lists no talks. */
  searchTalks?: (query: string) => Promise<TalkSearchHit[]>;
  onTalkHit?: (hit: TalkSearchHit) => void;
  /** Replies naming this person, newest first. */
  mentions: readonly Mention[];
  onMentionOpen(mention: Mention): void;
  /** Read by older tests and assistive technology: whether the workspace is open. */
  status: string;
}

function hitLabel(hit: SearchHit): string {
  if (hit.kind === "person") return hit.person.name;
  if (hit.kind === "subject") return hit.area.name;
  const line = hit.item.body.split("\n")[0] ?? "";
  return line.length > 90 ? `${line.slice(0, 89)}…` : line;
}

const KIND_LABEL = {
  person: () => copy.frame.resultPerson,
  subject: () => copy.frame.resultSubject,
  post: () => copy.frame.resultRequest,
};

export function DesignTopbar(props: DesignTopbarProps) {
  const [text, setText] = useState("");
  const [open, setOpen] = useState(false);
  const listId = useId();
  useEffect(() => {
    setText("");
    setOpen(false);
  }, [props.resetKey]);
  const hits = useMemo(() => (open ? searchWork(props.state, text) : []), [open, props.state, text]);
  const [talkHits, setTalkHits] = useState<{ query: string; hits: TalkSearchHit[] }>({ query: "", hits: [] });
  const { searchTalks } = props;
  useEffect(() => {
    const query = text.trim();
    if (!open || !searchTalks || query === "") return;
    // Only the answer to the text still in the field is shown.
    let current = true;
    searchTalks(query).then(
      (found) => current && setTalkHits({ query, hits: Array.isArray(found) ? found : [] }),
      () => current && setTalkHits({ query, hits: [] }),
    );
    return () => {
      current = false;
    };
  }, [open, text, searchTalks]);
  const talks = searchTalks && talkHits.query === text.trim() ? talkHits.hits : [];

  const change = (value: string) => {
    setText(value);
    setOpen(value.trim() !== "");
    props.onSearch(value);
  };
  const chooseTalk = (hit: TalkSearchHit) => {
    setOpen(false);
    setText("");
    props.onTalkHit?.(hit);
  };
  const choose = (hit: SearchHit) => {
    setOpen(false);
    if (hit.kind === "subject") setText("");
    props.onSelect({ kind: hit.kind, id: hit.id }, hit.kind === "subject" ? "" : text);
  };
  const toList = (event: KeyboardEvent<HTMLElement>) => {
    if (event.key === "ArrowDown") {
      event.preventDefault();
      document.getElementById(listId)?.querySelector<HTMLButtonElement>("button")?.focus();
    }
  };
  const inList = (event: KeyboardEvent<HTMLElement>) => {
    const buttons = [...(document.getElementById(listId)?.querySelectorAll<HTMLButtonElement>("button") ?? [])];
    const at = buttons.indexOf(document.activeElement as HTMLButtonElement);
    if (event.key === "ArrowDown" || event.key === "ArrowUp") {
      event.preventDefault();
      buttons[Math.min(buttons.length - 1, Math.max(0, at + (event.key === "ArrowDown" ? 1 : -1)))]?.focus();
    } else if (event.key === "Escape") {
      event.stopPropagation();
      setOpen(false);
    }
  };

  return (
    <header className="frame-topbar">
      {props.narrow ? (
        <IconButton label={copy.frame.openPlaces} icon={<Icon name="menu" />} onClick={props.onMobileMenu} />
      ) : null}
      <button
        type="button"
        className="frame-topbar__home"
        onClick={props.onHome}
        title={copy.frame.home}
        aria-label={props.narrow ? copy.frame.home : undefined}
      >
        <span className="boot-lockup">
          <BrandMark />
          {props.narrow ? null : <span>{copy.shell.productName}</span>}
        </span>
      </button>
      <span className="ui-visually-hidden" role="status">
        {props.status}
      </span>
      <div
        className="frame-search"
        onKeyDown={toList}
        onBlur={(e) => !e.currentTarget.contains(e.relatedTarget as Node | null) && setOpen(false)}
      >
        <SearchField
          label={copy.frame.search}
          placeholder={props.narrow ? copy.frame.search : copy.frame.searchPlaceholder}
          value={text}
          onValueChange={change}
          onFocus={() => setOpen(text.trim() !== "")}
          aria-controls={open ? listId : undefined}
        />
        {open ? (
          <div
            className="frame-search__results"
            id={listId}
            onKeyDown={inList}
            role="group"
            aria-label={copy.frame.searchResults}
          >
            {hits.length === 0 && talks.length === 0 ? (
              <p className="frame-search__empty">{copy.frame.noResults(text.trim())}</p>
            ) : (
              <ul className="frame-search__list">
                {hits.map((hit) => (
                  <li key={`${hit.kind}:${hit.id}`}>
                    <button type="button" className="frame-search__hit" onClick={() => choose(hit)}>
                      <Icon
                        name={hit.kind === "person" ? "person" : hit.kind === "subject" ? "pin" : "inbox"}
                        size={14}
                      />
                      <span className="frame-search__label ui-truncate">{hitLabel(hit)}</span>
                      <span className="frame-search__kind">{KIND_LABEL[hit.kind]()}</span>
                    </button>
                  </li>
                ))}
                {talks.map((hit) => (
                  <li key={`talk:${hit.talkId}:${hit.seq ?? ""}`}>
                    <button type="button" className="frame-search__hit" onClick={() => chooseTalk(hit)}>
                      <Icon name={hit.kind === "brainstorm" ? "edit" : "bell"} size={14} />
                      <span className="frame-search__label ui-truncate">{hit.text}</span>
                      <span className="frame-search__kind">
                        {hit.kind === "brainstorm" ? copy.frame.resultBrainstorm : copy.frame.resultTalk}
                      </span>
                    </button>
                  </li>
                ))}
              </ul>
            )}
          </div>
        ) : null}
      </div>
      <TopbarActions
        company={props.company}
        narrow={props.narrow}
        mentions={props.mentions}
        onMentionOpen={props.onMentionOpen}
        onAskAi={props.onAskAi}
        onSettings={props.onSettings}
        onHelp={props.onHelp}
        onWrite={props.onWrite}
      />
    </header>
  );
}

type ActionsProps = Pick<
  DesignTopbarProps,
  "company" | "narrow" | "mentions" | "onMentionOpen" | "onAskAi" | "onSettings" | "onHelp" | "onWrite"
>;

// The bar's buttons and the mentions menu sit out what changes only the search: a move to another place resets it.
const TopbarActions = memo(function TopbarActions(props: ActionsProps) {
  const unread = props.mentions.filter((m) => m.unread).length;
  return (
    <div className="frame-topbar__actions">
      {props.company}
      <Menu
        label={copy.frame.mentions}
        align="end"
        trigger={
          <Button variant="ghost" size="sm" icon={<Icon name="person" size={16} />} className="frame-topbar__mentions">
            <span className={props.narrow ? "ui-visually-hidden" : undefined}>{copy.frame.mentions}</span>
            {unread > 0 ? <Count value={unread} tone="accent" label={copy.frame.countNew(unread)} /> : null}
          </Button>
        }
      >
        <MenuLabel>{copy.frame.mentions}</MenuLabel>
        {props.mentions.length === 0 ? <MenuItem disabled>{copy.frame.noMentions}</MenuItem> : null}
        {props.mentions.map((m) => (
          <MenuItem
            key={m.eventId}
            onSelect={() => props.onMentionOpen(m)}
            icon={m.unread ? <span className="frame-mention__dot" aria-hidden="true" /> : undefined}
          >
            <span className="frame-mention">
              <span className="frame-mention__who">{m.authorName ?? copy.shell.someone}</span>
              <span className="frame-mention__text ui-truncate">{m.text}</span>
              {m.unread ? <span className="ui-visually-hidden">{copy.frame.unreadMention}</span> : null}
            </span>
          </MenuItem>
        ))}
      </Menu>
      <Button variant="ghost" size="sm" onClick={props.onAskAi}>
        {copy.frame.askAi}
      </Button>
      <IconButton label={copy.frame.settings} icon={<Icon name="settings" />} onClick={props.onSettings} />
      <IconButton label={copy.frame.help} icon={<Icon name="info" />} onClick={props.onHelp} />
      <Button variant="primary" size="sm" icon={<Icon name="plus" size={16} />} onClick={props.onWrite}>
        {props.narrow ? null : copy.frame.write}
        {props.narrow ? <span className="ui-visually-hidden">{copy.frame.write}</span> : null}
      </Button>
    </div>
  );
});
