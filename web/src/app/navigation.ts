// The navigation state as the controller holds it: one state value moved by patches. Its shape and the pure
// moves live with the frame that renders it.
import { useCallback, useState } from "react";
import type { NavPatch, NavState, Navigate } from "../screens/frame/navigation";

export { clearSearch, displayedPlace, initialNav, isPlace, navReducer, PLACES, showPlace, storedWorkView, workspaceShown } from "../screens/frame/navigation";
export type { Navigate, NavEvent, NavPatch, NavState, OldPlace, Overlay, Place, SearchEntry } from "../screens/frame/navigation";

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
