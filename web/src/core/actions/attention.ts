// The operations that need a person: refused or failed work of this account, shown above the workspace.
import { copy } from "../../copy";
import { refusedOp, type OperationKind, type State } from "../state";

export interface AttentionEntry {
  opId: string;
  itemId: string;
  kind: OperationKind;
  /** The item's text, or the file's name for an upload. */
  text: string;
  error: string;
}

/** Every failed operation of this account that is not waiting for a subject question. */
export function attentionEntries(
  state: Pick<State, "pending" | "items">,
  account: { companyId: string; personId: string },
): AttentionEntry[] {
  const out: AttentionEntry[] = [];
  let bodies: Map<string, string> | null = null;
  for (const op of state.pending) {
    if (!refusedOp(op)) continue;
    if (op.companyId !== account.companyId || op.personId !== account.personId) continue;
    let text: string;
    if (op.kind === "attachment") {
      const name = op.payload?.filename;
      text = typeof name === "string" && name !== "" ? name : copy.shell.attentionFile;
    } else {
      bodies ??= new Map(state.items.map((i) => [i.id, i.body]));
      const payloadBody = op.payload?.body;
      text = bodies.get(op.itemId) ?? (typeof payloadBody === "string" ? payloadBody : "");
    }
    out.push({ opId: op.id, itemId: op.itemId, kind: op.kind, text, error: op.error });
  }
  return out;
}
