// "Create subject" and "accept suggestion" on the receipt and the item page, through the company actions.
import type { Item } from "@orvanet/shared";
import type { CompanyActions } from "../../core/actions/company-actions";
import { copy } from "../../copy";
import { failureText } from "../../core/api";

const message = (error: unknown) => failureText(error, copy.suggestion.failed);

/** What the receipt's subject actions need of the frame's screen props (members only). */
export interface ReceiptCompanyProps {
  flags: { collaborator?: boolean };
  actions: { company?: CompanyActions; notice?(text: string): void };
}

/** The receipt's two actions: its own `onChoose` follows `onCreate`; a refused suggestion is told as a notice. */
export function receiptSubjectActions(company: CompanyActions, notice: (text: string) => void) {
  return {
    onCreate: (item: Item, id: string, name: string, ownerIds: string[]) =>
      company.createSubjectForItem(item, id, name, ownerIds),
    onAcceptSuggestion: (item: Item, ownerIds: string[]) => {
      company.acceptSuggestedSubject(item, ownerIds).catch((error: unknown) => notice(message(error)));
    },
  };
}

/** Creates a subject for a held request and then chooses it for that request (as it stands by then). */
export async function createAndChoose(
  store: { get(): { items: readonly Item[] } },
  company: Pick<CompanyActions, "createSubjectForItem">,
  items: { chooseItemSubject(item: Item, areaId: string, suggested?: boolean): Promise<void> },
  item: Item,
  subjectId: string,
  name: string,
  ownerIds: string[],
): Promise<void> {
  const areaId = await company.createSubjectForItem(item, subjectId, name, ownerIds);
  await items.chooseItemSubject(store.get().items.find((i) => i.id === item.id) ?? item, areaId);
}

/**
 * The item page's two actions (members only): a created subject is then chosen for the item; accepting a
 * suggestion routes the item itself. Collaborators get neither.
 */
export function subjectCreation(
  screen: {
    store: { get(): { items: readonly Item[] } };
    flags: { collaborator: boolean };
    actions: { notice(text: string): void };
  },
  company: CompanyActions,
  items: { chooseItemSubject(item: Item, areaId: string, suggested?: boolean): Promise<void> } | undefined,
  itemId: string,
) {
  if (screen.flags.collaborator || !items) return {};
  const current = () => screen.store.get().items.find((i) => i.id === itemId);
  return {
    onCreateSubject: async (subjectId: string, name: string, ownerIds: string[]) => {
      const item = current();
      if (!item) throw new Error(copy.shell.requestGone);
      await createAndChoose(screen.store, company, items, item, subjectId, name, ownerIds);
    },
    onAcceptSuggestion: async (ownerIds: string[]) => {
      const item = current();
      if (!item) return;
      try {
        await company.acceptSuggestedSubject(item, ownerIds);
      } catch (error) {
        screen.actions.notice(message(error));
        throw error;
      }
    },
  };
}
