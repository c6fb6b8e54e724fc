// The navigation state as the controller holds it: one state value moved by patches. Its shape and the pure
// moves live with the frame that renders it.
import { useCallback, useState } from "react";
import type { NavPatch, NavState, Navigate } from "../screens/frame/navigation";
import type { SettingsSection } from "../screens/settings";

export {
  clearSearch,
  displayedPlace,
  initialNav,
  isPlace,
  navReducer,
  PLACES,
  showPlace,
  storedWorkView,
  workspaceShown,
} from "../screens/frame/navigation";
export type {
  Navigate,
  NavEvent,
  NavPatch,
  NavState,
  OldPlace,
  Overlay,
  Place,
  SearchEntry,
} from "../screens/frame/navigation";

/**
 * The Settings section to show again when the controller mounts anew in this page (a language change draws the
 * client anew and would close it), per page store.
 */
const settingsAfterRemount = new WeakMap<object, SettingsSection>();

export function keepSettingsOpen(store: object, section: SettingsSection | null): void {
  if (section === null) settingsAfterRemount.delete(store);
  else settingsAfterRemount.set(store, section);
}

/**
 * The navigation a mount starts with: Settings open again on its section when one was kept. The section is
 * forgotten once the mount is on screen (a mount that suspends is drawn again and must find it still).
 */
export function withKeptSettings(store: object, nav: NavState): NavState {
  const section = settingsAfterRemount.get(store);
  return section === undefined ? nav : { ...nav, overlay: "settings", settingsOpenOn: section };
}

export function useNavigation(initial: () => NavState): [NavState, Navigate] {
  const [nav, setNav] = useState(initial);
  const navigate = useCallback<Navigate>((patch: NavPatch) => {
    setNav((current) => {
      const change = typeof patch === "function" ? patch(current) : patch;
      let same = true;
      for (const key of Object.keys(change) as (keyof NavState)[]) {
        if (!Object.is(current[key], change[key])) same = false;
      }
      return same ? current : { ...current, ...change };
    });
  }, []);
  return [nav, navigate];
}
