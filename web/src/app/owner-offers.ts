// Owner offers for the subject editor.
import { useEffect, useRef } from "react";
import { companyActions } from "./company";
import type { Controller } from "./controller";

/**
 * 45. While the subject editor is on: the owners the service suggests for its subjects, fetched again when the
 * subjects change, cleared when the editor closes; an answer after that is dropped (the actions' offers keep
 * only the newest fetch).
 */
export function useOwnerOffers(c: Controller): void {
  const editing = c.nav.subjectsEditing && !c.collaborator;
  const token = c.session?.token ?? null;
  const areas = c.state.areas;
  const latest = useRef(c);
  latest.current = c;
  useEffect(() => {
    const offers = companyActions(() => latest.current)?.ownerOffers;
    if (!offers) return;
    if (!editing || !token) {
      offers.close();
      return;
    }
    void offers.refresh();
  }, [editing, token, areas]);
  useEffect(() => () => companyActions(() => latest.current)?.ownerOffers.close(), []);
}
