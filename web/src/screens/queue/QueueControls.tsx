// The pin control of a queue card.
import type { Item } from "@orvanet/shared";
import { copy } from "../../copy";
import { useStore, type Store } from "../../core/state";
import { Icon, IconButton } from "../../ui";
import { setPinned, type Save } from "./personal";

export interface QueueControlsProps {
  store: Store;
  item: Item;
  pinned: boolean;
  save: Save;
  onNotice: (text: string) => void;
}

export function QueueControls({ store, item, pinned, save, onNotice }: QueueControlsProps) {
  // Disabled while this person's pin of the item is still on its way.
  const busy = useStore(store, (view) =>
    view.pending.some((op) => op.kind === "set_pin" && op.itemId === item.id && op.personId === view.meId),
  );
  return (
    <IconButton
      size="sm"
      icon={<Icon name="pin" />}
      label={pinned ? copy.work.unpin : copy.work.pin}
      pressed={pinned}
      disabled={busy}
      onClick={() => {
        void setPinned(store, item, !pinned, save).then((failure) => {
          if (failure) onNotice(failure);
        });
      }}
    />
  );
}
