// Reactions under a reply: the service's rows overlaid by this person's reactions still on their way.
import type { ItemEvent } from "@orvanet/shared";
import { copy } from "../../copy";
import { save } from "../../core/persist";
import { id } from "../../core/records/ids";
import { useStore, type PendingOp, type Reaction, type State, type Store } from "../../core/state";
import { cx, Icon, IconButton } from "../../ui";
import { Menu, MenuItem } from "../../ui/frame";
import { failureText } from "../../core/api";

export const REACTION_CHOICES = ["👍", "✅", "👀", "🙏", "🎉"] as const;

/** Who reacted with what on one reply, pending reactions without an error laid over the service's rows. */
export function shownReactions(state: Pick<State, "reactions" | "pending">, replyEventId: string): Reaction[] {
  let rows = (state.reactions ?? []).filter((r) => r.replyEventId === replyEventId);
  for (const op of state.pending) {
    if (op.kind !== "set_reaction" || op.error !== undefined || op.payload?.replyEventId !== replyEventId) continue;
    const emoji = op.payload.emoji;
    if (typeof emoji !== "string" || !op.personId) continue;
    rows = rows.filter((r) => !(r.personId === op.personId && r.emoji === emoji));
    if (op.payload.active === true) rows.push({ replyEventId, personId: op.personId, emoji });
  }
  return rows;
}

/** Turns one reaction on or off for this person, then saves the record. */
export function toggleReaction(
  store: Store,
  event: ItemEvent,
  companyId: string,
  meId: string,
  emoji: string,
): Promise<void> {
  const active = !shownReactions(store.get(), event.id).some((r) => r.personId === meId && r.emoji === emoji);
  store.set((state) => {
    if (store.connected) {
      const same = (op: PendingOp) =>
        op.kind === "set_reaction" &&
        op.acknowledged !== true &&
        op.payload?.replyEventId === event.id &&
        op.payload?.emoji === emoji;
      const op: PendingOp = {
        id: id("op"),
        itemId: event.itemId,
        kind: "set_reaction",
        at: new Date().toISOString(),
        companyId,
        personId: meId,
        payload: { replyEventId: event.id, emoji, active },
      };
      return { pending: [...state.pending.filter((o) => !same(o)), op] };
    }
    const others = (state.reactions ?? []).filter(
      (r) => !(r.replyEventId === event.id && r.personId === meId && r.emoji === emoji),
    );
    return { reactions: active ? [...others, { replyEventId: event.id, personId: meId, emoji }] : others };
  });
  const state = store.get();
  return save(state, state.cursor);
}

export interface ReplyReactionsProps {
  store: Store;
  event: ItemEvent;
  companyId: string;
  meId: string;
  onSaveFailed?: (message: string) => void;
}

export function ReplyReactions({ store, event, companyId, meId, onSaveFailed }: ReplyReactionsProps) {
  const reactions = useStore(store, (s) => s.reactions);
  const pending = useStore(store, (s) => s.pending);
  const rows = shownReactions({ reactions, pending }, event.id);
  const groups = new Map<string, { count: number; mine: boolean }>();
  for (const r of rows) {
    const g = groups.get(r.emoji) ?? { count: 0, mine: false };
    g.count++;
    g.mine ||= r.personId === meId;
    groups.set(r.emoji, g);
  }
  const toggle = (emoji: string) =>
    void toggleReaction(store, event, companyId, meId, emoji).catch((e: unknown) => onSaveFailed?.(failureText(e)));
  return (
    <div className="conv-reactions">
      {[...groups].map(([emoji, g]) => (
        <button
          key={emoji}
          type="button"
          className={cx("conv-reaction", g.mine && "conv-reaction--mine")}
          aria-pressed={g.mine}
          onClick={() => toggle(emoji)}
        >
          {copy.conversation.reactionLabel(emoji, g.count)}
        </button>
      ))}
      <Menu
        trigger={<IconButton size="sm" label={copy.conversation.addReaction} icon={<Icon name="plus" size={14} />} />}
      >
        {REACTION_CHOICES.map((emoji) => (
          <MenuItem key={emoji} onSelect={() => toggle(emoji)}>
            {emoji}
          </MenuItem>
        ))}
      </Menu>
    </div>
  );
}
