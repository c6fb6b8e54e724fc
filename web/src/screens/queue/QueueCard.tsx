// One row of My queue: what it is, who sent it, how pressing it is, and the actions on it.
import { canClaimItem, type Area, type Item, type Person } from "@orvanet/shared";
import { memo, useState } from "react";
import { copy, useLanguage } from "../../copy";
import type { Reroute } from "../../core/actions";
import { dueLabel } from "../../core/records/due-label";
import { Badge, Button, Icon, IconButton, cx } from "../../ui";
import { Menu, MenuItem, MenuSeparator, showToast } from "../../ui/frame";
import { failureText } from "../../core/api";
import { CreateSubjectDialog, formatTime, SubjectDialog } from "../conversation";
import { QueueControls } from "./QueueControls";
import type { Density } from "./density";
import type { Save } from "./personal";
import type { Store } from "../../core/state";

export interface QueueCardProps {
  item: Item;
  store: Store;
  meId: string;
  now: string;
  timezone: string;
  senderName: string;
  areaName: string | null;
  pinned: boolean;
  unread: boolean;
  manual: boolean;
  save: Save;
  onOpen: (itemId: string, focusReply?: boolean) => void;
  onClaim: (item: Item) => void;
  onDone: (item: Item) => void;
  onNotMine: (item: Item, areaId: string | null) => void;
  onWake?: (item: Item) => void;
  /** Shows the item in its subject's context. */
  onContext?: (item: Item) => void;
  reroute: (item: Item, excluding: string | null) => Reroute | null;
  onMove: (item: Item, where: "up" | "down" | "top") => void;
  onNotice: (text: string) => void;
  ownerNameOf: (personId: string) => string;
  /** Compact rows keep one line: the title, how pressing it is, and the actions. */
  density?: Density;
  /** Shows the item in its subject on the map (an item without a visible subject opens). */
  onViewRecord?: (item: Item) => void;
  /** The card took the person's attention: the map marks this item. */
  onInspect?: (itemId: string) => void;
  /** Choosing and creating the subject of the person's own held request. */
  subjects?: QueueSubjectChoice;
}

export interface QueueSubjectChoice {
  /** The live subjects to choose from, and the whole tree for their paths. */
  areas: readonly Area[];
  tree: readonly Area[];
  people: readonly Person[];
  onChoose: (item: Item, areaId: string) => Promise<void>;
  /** Absent for collaborators. */
  onCreate?: (item: Item, subjectId: string, name: string, ownerIds: string[]) => Promise<void>;
}

const TYPE_LABEL = {
  request: () => copy.work.typeRequest,
  decision: () => copy.work.typeDecision,
  question: () => copy.work.typeQuestion,
  fyi: () => copy.work.typeFyi,
} as const;

function QueueCardView(props: QueueCardProps) {
  const { item, meId } = props;
  const compact = props.density !== "list";
  const [suggestion, setSuggestion] = useState<Reroute | null | undefined>(undefined);
  const [dialog, setDialog] = useState<"choose" | "create" | null>(null);
  const owned = item.ownerId === meId;
  const claimable = canClaimItem(item, meId) && !owned;
  const held = item.state === "needs_routing" || item.state === "clarifying";
  const language = useLanguage();
  const due = dueLabel(item, props.now, props.timezone);
  const body = item.body.length > 80 ? `${item.body.slice(0, 80)}…` : item.body;
  const choice = held && item.senderId === meId ? props.subjects : undefined;
  const onInspect = props.onInspect ? () => props.onInspect!(item.id) : undefined;

  const primary = claimable ? (
    <Button size="sm" variant="primary" onClick={() => props.onClaim(item)}>
      {copy.work.claim}
    </Button>
  ) : owned && item.state !== "snoozed" ? (
    <Button size="sm" icon={<Icon name="check" />} onClick={() => props.onDone(item)}>
      {copy.work.done}
    </Button>
  ) : item.state === "snoozed" && props.onWake ? (
    <Button size="sm" icon={<Icon name="clock" />} onClick={() => props.onWake!(item)}>
      {copy.work.wake}
    </Button>
  ) : (
    <Button size="sm" onClick={() => props.onOpen(item.id)}>
      {copy.work.open}
    </Button>
  );

  // The pin control beside the row already shows the pin: the row itself only says it, for screen readers.
  const pin = props.pinned ? <span className="ui-visually-hidden">{copy.work.pinned}</span> : null;
  const pressing = (
    <>
      {item.urgent ? <Badge tone="danger">{copy.work.urgent}</Badge> : null}
      {item.state === "snoozed" && item.snoozedUntil ? (
        <Badge>{copy.conversation.snoozedUntil(formatTime(item.snoozedUntil, props.timezone, language))}</Badge>
      ) : null}
      {due ? (
        <Badge tone={due.tone} strong={due.overdue}>
          {due.text}
        </Badge>
      ) : null}
    </>
  );

  return (
    <article
      className={cx(
        "queue-card",
        compact && "queue-card--compact",
        props.unread && "queue-card--unread",
        item.urgent && "queue-card--urgent",
      )}
      aria-label={body}
      onFocus={onInspect}
      onPointerEnter={onInspect}
    >
      <button type="button" className="queue-card__main" onClick={() => props.onOpen(item.id)}>
        <span className="queue-card__title">{item.body}</span>
        {compact ? (
          // One line: what makes it pressing, whether it waits for its sender's subject, whether something new waits.
          <span className="queue-card__meta">
            {held ? <Badge tone="warning">{copy.work.held}</Badge> : null}
            {pressing}
            {pin}
            {props.unread ? <Badge tone="accent">{copy.work.unread}</Badge> : null}
          </span>
        ) : (
          <span className="queue-card__meta">
            <Badge tone={item.type === "decision" ? "info" : "neutral"}>{TYPE_LABEL[item.type]()}</Badge>
            {pressing}
            {pin}
            <span className="ui-truncate">
              {item.senderId === meId ? copy.work.fromYou : copy.work.from(props.senderName)}
              {" · "}
              {held ? copy.work.held : (props.areaName ?? copy.work.noSubject)}
              {!owned && !held && item.ownerId === null ? ` · ${copy.work.shared}` : ""}
            </span>
            {props.unread ? <Badge tone="accent">{copy.work.unread}</Badge> : null}
          </span>
        )}
      </button>
      <div className="queue-card__actions">
        {primary}
        {owned && item.state !== "snoozed" ? (
          <Menu
            label={copy.work.notMine}
            onOpenChange={(open) => {
              if (open && suggestion === undefined) setSuggestion(props.reroute(item, meId));
            }}
            trigger={
              <Button size="sm" variant="ghost" iconAfter={<Icon name="chevronDown" size={12} />}>
                {copy.work.notMine}
              </Button>
            }
          >
            {suggestion ? (
              <MenuItem onSelect={() => props.onNotMine(item, suggestion.areaId)} icon={<Icon name="send" size={14} />}>
                {copy.work.sendTo(props.ownerNameOf(suggestion.ownerId))}
              </MenuItem>
            ) : null}
            <MenuItem onSelect={() => props.onNotMine(item, null)}>{copy.work.sendBack}</MenuItem>
          </Menu>
        ) : null}
        <QueueControls
          store={props.store}
          item={item}
          pinned={props.pinned}
          save={props.save}
          onNotice={props.onNotice}
        />
        <Menu
          label={copy.work.more(body)}
          trigger={<IconButton size="sm" icon={<Icon name="more" />} label={copy.work.more(body)} />}
        >
          <MenuItem onSelect={() => props.onOpen(item.id)}>{copy.work.open}</MenuItem>
          {props.onContext ? (
            <MenuItem onSelect={() => props.onContext!(item)}>{copy.frame.showInContext}</MenuItem>
          ) : null}
          {props.onViewRecord && props.areaName !== null && !held ? (
            <MenuItem onSelect={() => props.onViewRecord!(item)}>{copy.work.showOnMap}</MenuItem>
          ) : null}
          {choice ? <MenuItem onSelect={() => setDialog("choose")}>{copy.conversation.chooseSubject}</MenuItem> : null}
          {choice?.onCreate ? (
            <MenuItem icon={<Icon name="plus" size={14} />} onSelect={() => setDialog("create")}>
              {copy.conversation.createSubject}
            </MenuItem>
          ) : null}
          <MenuSeparator />
          <MenuItem onSelect={() => props.onMove(item, "top")}>{copy.work.moveToTop}</MenuItem>
          <MenuItem onSelect={() => props.onMove(item, "up")} shortcut="Alt+↑">
            {copy.work.moveUp}
          </MenuItem>
          <MenuItem onSelect={() => props.onMove(item, "down")} shortcut="Alt+↓">
            {copy.work.moveDown}
          </MenuItem>
        </Menu>
      </div>
      {choice && dialog === "choose" ? (
        <SubjectDialog
          open
          onOpenChange={(open) => !open && setDialog(null)}
          title={copy.conversation.chooseTitle}
          areas={choice.areas}
          tree={choice.tree}
          onChoose={(areaId) => {
            setDialog(null);
            choice.onChoose(item, areaId).catch((e: unknown) => showToast({ text: failureText(e), tone: "error" }));
          }}
        />
      ) : null}
      {choice?.onCreate && dialog === "create" ? (
        <CreateSubjectDialog
          open
          onOpenChange={(open) => !open && setDialog(null)}
          people={choice.people}
          meId={meId}
          onCreate={(subjectId, name, ownerIds) => choice.onCreate!(item, subjectId, name, ownerIds)}
        />
      ) : null}
    </article>
  );
}

export const QueueCard = memo(QueueCardView);
