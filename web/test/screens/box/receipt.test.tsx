import { act, cleanup, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { copy } from "../../../src/copy";
import { Store, type PendingOp, type State } from "../../../src/core/state";
import { ComposerReceipt } from "../../../src/screens/box";
import { iso, item, memberState, T0 } from "../../support/fixtures";

afterEach(cleanup);

const create: PendingOp = {
  id: "op_c",
  itemId: "i9",
  kind: "create",
  at: iso(T0),
  companyId: "c1",
  personId: "me",
  payload: { clarifyingAreaId: null },
};
const sent = item("i9", { senderId: "me", ownerId: null, state: "needs_routing", areaId: null, body: "Order paper" });

function receipt(extra: Partial<State>) {
  const store = new Store(memberState({ items: [sent], pending: [create], connectionStatus: "online", ...extra }));
  render(<ComposerReceipt store={store} itemId="i9" onChoose={vi.fn(async () => {})} onClaim={vi.fn()} />);
  return store;
}

describe("the receipt of a sent request", () => {
  it.each([
    ["still searching", "status", {}, copy.box.receiptSearching],
    ["saved while offline", "status", { connectionStatus: "offline" as const }, copy.box.receiptWaiting],
    [
      "refused by the service",
      "alert",
      { pending: [{ ...create, error: "Refused." }] },
      copy.box.receiptFailed("Refused."),
    ],
  ])("puts a request %s in the %s region, and the other one empty", (_label, role, extra, line) => {
    receipt(extra);
    const region = screen.getByRole(role);
    const other = screen.getByRole(role === "alert" ? "status" : "alert");
    expect([region.textContent, other.textContent]).toEqual([line, ""]);
  });

  it("says the due day chosen and the files sent with the request, and nothing of a date nobody chose", () => {
    const file = (id: string, itemId: string, filename: string) => ({
      id,
      itemId,
      companyId: "c1",
      filename,
      contentType: "application/pdf",
      base64: "JVBERi0=",
    });
    const due = { ...sent, dueAt: "2999-10-02T15:00:00.000Z", dueIsInferred: false };
    receipt({
      items: [due],
      timezone: "UTC",
      localFiles: [
        file("att_1", "i9", "plan.pdf"),
        file("att_2", "i8", "other.pdf"),
        file("att_3", "i9", "budget.pdf"),
      ],
    });
    const facts = document.querySelector(".box-receipt__facts");
    expect(facts?.textContent).toBe("Due Wed, Oct 2Attached: plan.pdf, budget.pdf");
    cleanup();
    receipt({ items: [{ ...due, dueIsInferred: true }] });
    expect(document.querySelector(".box-receipt__facts")).toBeNull();
  });

  it.each([
    ["going to the service", {}, copy.box.receiptSending],
    [
      "waiting on this device while the service is away",
      { connectionStatus: "offline" as const },
      copy.box.receiptUnsent,
    ],
    [
      "the service has",
      { pending: [], items: [{ ...sent, state: "open" as const, ownerId: "sam", areaId: "billing" }] },
      copy.box.receiptTitle,
    ],
    ["refused", { pending: [{ ...create, error: "Refused." }] }, copy.work.sentFailed],
  ])("heads a request %s with a badge that says so, and names the receipt so", (_label, extra, badge) => {
    receipt(extra);
    const head = screen.getByRole("region", { name: badge }).querySelector("header");
    expect(head?.textContent).toBe(badge);
  });

  it("announces a refusal that arrives after the send in the alert region it already had", () => {
    const store = receipt({});
    const alert = screen.getByRole("alert");
    act(() => store.set({ pending: [{ ...create, error: "Refused." }] }));
    expect(screen.getByRole("alert")).toBe(alert);
    expect(alert.textContent).toBe(copy.box.receiptFailed("Refused."));
    expect(screen.getByRole("status").textContent).toBe("");
  });
});
