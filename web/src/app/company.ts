// The company actions of this page: built once per store with the controller's session, save and notice, and
// handed to the screens through the action bag; the owner offers (effect 45) run on the same instance.
import { createCompanyActions, type CompanyActions, type ItemSubjectActions } from "../core/actions/company-actions";
import { serviceApi } from "../core/actions/company-api";
import { downloadJson } from "../core/actions/downloads";
import type { Store } from "../core/state";
import type { Controller } from "./controller";

interface Holder {
  actions: CompanyActions;
  c: () => Controller;
  items: () => ItemSubjectActions | null;
}

const built = new WeakMap<Store, Holder>();

/**
 * The page's company actions (none without a session). `items` gives the item actions a created subject is
 * handed to (the sender's choice, an owner's move) once they exist.
 */
export function companyActions(
  c: () => Controller,
  items?: () => ItemSubjectActions | null,
): CompanyActions | undefined {
  const now = c();
  if (!now.session) return undefined;
  const held = built.get(now.store);
  if (held) {
    held.c = c;
    if (items) held.items = items;
    return held.actions;
  }
  const holder: Holder = { c, items: items ?? (() => null), actions: undefined as unknown as CompanyActions };
  const external = now.deps.company;
  holder.actions = createCompanyActions({
    store: now.store,
    session: () => holder.c().session,
    api: external?.api ?? serviceApi,
    save: () => holder.c().deps.persistence.save(holder.c().store.get(), holder.c().store.get().cursor),
    notice: (text) => holder.c().setNotice(text),
    downloadJson: external?.downloadJson ?? downloadJson,
    items: () => holder.items(),
    closeSettings: () => holder.c().navigate({ overlay: "none" }),
  });
  built.set(now.store, holder);
  return holder.actions;
}
