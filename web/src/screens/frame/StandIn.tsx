// A plain stand-in for the places that have no screen of their own yet.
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
