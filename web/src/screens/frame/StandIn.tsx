// Plain stand-ins for the places and the item page that have no screen of their own yet.
import { copy } from "../../copy";
import type { ScreenProps } from "./types";

/** How many items the stand-in lists; the real queue renders only what is on screen. */
export const STAND_IN_LIMIT = 200;

/** The work this person can read, newest first. */
export function StandInWork({ state, actions }: ScreenProps) {
  const items = [...state.items]
    .sort((a, b) => (a.createdAt < b.createdAt ? 1 : a.createdAt > b.createdAt ? -1 : 0))
    .slice(0, STAND_IN_LIMIT);
  if (items.length === 0) return <p className="frame-empty">{copy.frame.nothingHere}</p>;
  return (
    <ul className="frame-list" aria-label={copy.frame.queue}>
      {items.map((item) => (
        <li key={item.id}>
          <button type="button" className="frame-list__item" onClick={() => actions.openItem(item.id)}>
            {item.body}
          </button>
        </li>
      ))}
    </ul>
  );
}

/** One item's text and its conversation. */
export function StandInItem({ state, actions, itemId }: ScreenProps & { itemId: string }) {
  const item = state.items.find((i) => i.id === itemId);
  if (!item) return null;
  const events = state.events.filter((e) => e.itemId === itemId && e.kind === "reply");
  return (
    <section className="frame-item" aria-label={copy.frame.item}>
      <button type="button" className="frame-item__back" onClick={() => actions.closeItem()}>
        {copy.frame.back}
      </button>
      <p className="frame-item__body">{item.body}</p>
      <ul className="frame-list">
        {events.map((event) => (
          <li key={event.id}>{event.body ?? ""}</li>
        ))}
      </ul>
    </section>
  );
}
