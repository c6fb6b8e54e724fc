// The queue and the Box over a seeded record, for the queue benchmark and for looking at the screens.
// Address parameters: n (items, default 10000), mode (full | empty | failing), view (queue | posts), box (1 opens
// the Box), theme (light | dark), narrow sizes come from the window.
import { StrictMode } from "react";
import { createRoot, type Root } from "react-dom/client";
import "../../web/src/styles/base.css";
import "./page.css";
import type { Item } from "../../shared/src/index";
import { createItemActions } from "../../web/src/core/actions";
import { Store, initialState, type PendingOp, type State } from "../../web/src/core/state";
import { Box, ComposerReceipt } from "../../web/src/screens/box";
import { WorkViews } from "../../web/src/screens/queue";
import { ToastRegion } from "../../web/src/ui/frame";
import { areas, at, benchItem, NOW, people } from "../support";

const params = new URLSearchParams(location.search);
const N = Number(params.get("n") ?? 10_000);
const mode = params.get("mode") ?? "full";
const view = params.get("view") === "posts" ? "posts" : "queue";
document.documentElement.dataset.theme = params.get("theme") === "dark" ? "dark" : "light";

const SENTENCES = [
  "Please update the travel policy before the offsite",
  "Laptop for the new hire starting Monday",
  "Invoice 2291 from Nordlys is overdue, can someone check the payment run?",
  "Access to the finance folder for the auditors",
  "Which supplier should we pick for the office chairs?",
  "FYI the parking garage closes early on Friday",
];

function seed(): State {
  const names = ["Me Myself", "Ana López", "Jonas Berg", "Priya Natarajan", "Wei Chen"];
  const team = people.map((p, i) => ({ ...p, name: names[i] ?? p.name }));
  const items: Item[] = [];
  if (mode !== "empty") {
    for (let i = 0; i < N; i++) {
      const shared = i % 7 === 3;
      items.push(
        benchItem(i, {
          body: `${SENTENCES[i % SENTENCES.length]} (#${i})`,
          ownerId: shared ? null : i % 3 === 0 ? team[(i % 4) + 1]!.id : "me",
          senderId: i % 3 === 0 ? "me" : team[(i % 4) + 1]!.id,
          eligibleOwnerIds: shared ? ["me", "p1"] : [],
          urgent: i % 11 === 0,
          dueIsInferred: i % 5 !== 0,
          dueAt: at(NOW + ((i % 9) - 2) * 86_400_000),
          createdAt: at(NOW - i * 60_000),
          type: i % 6 === 4 ? "question" : i % 6 === 5 ? "fyi" : "request",
        }),
      );
    }
  }
  const pending: PendingOp[] =
    mode === "failing"
      ? [
          {
            id: "op_F1",
            itemId: items[1]?.id ?? "x",
            kind: "claim",
            at: at(NOW),
            companyId: "c1",
            personId: "me",
            payload: {},
            error: "Someone else is responsible for this.",
          },
          {
            id: "att_F2",
            itemId: items[2]?.id ?? "x",
            kind: "attachment",
            at: at(NOW),
            companyId: "c1",
            personId: "me",
            payload: { filename: "budget-2027.xlsx" },
            error: "That file did not upload.",
          },
        ]
      : [];
  return {
    ...initialState(),
    hydrated: true,
    meId: "me",
    companyName: "Acme",
    timezone: "Europe/Stockholm",
    people: team,
    areas,
    items,
    pending,
    connectionStatus: mode === "failing" ? "offline" : "online",
    workView: { "c1:me": view },
  };
}

const store = new Store(seed());
store.connected = true;
const nowIso = at(NOW);
const failing = mode === "failing";
const actions = createItemActions({
  store,
  session: { companyId: "c1", personId: "me" },
  apiOrigin: "http://localhost:8080",
  now: () => nowIso,
  saveRecord: () => (failing ? Promise.reject(new Error("Secure storage is busy.")) : Promise.resolve()),
  saveDraftSoon: () => Promise.resolve(),
  assertAttachmentsFit: () => {},
  trackFunnel: () => {},
});

function Screen({ box }: { box: boolean }) {
  const submitted = actions.submittedItemId();
  return (
    <main className="bench-frame">
      <WorkViews
        store={store}
        now={nowIso}
        active
        actions={actions}
        onOpen={() => {}}
        onClaim={actions.claimItem}
        reroute={actions.reroute}
        save={() => (failing ? Promise.reject(new Error("busy")) : Promise.resolve())}
      />
      {box ? (
        <Box
          timezone="Europe/Stockholm"
          attachmentsEnabled
          maxAttachmentBytes={26_214_400}
          firstRequest={mode === "empty"}
          examples={
            mode === "empty" ? ["Book the offsite venue for 40 people", "Order new badges for the front desk"] : []
          }
          initialDraft={
            failing
              ? { body: "Please renew the insurance for the delivery vans", urgent: true, due: "week", files: [] }
              : null
          }
          onDraftChange={(draft, immediate) => actions.saveDraft(draft, immediate)}
          onRetrySave={() => Promise.reject(new Error("Secure storage is busy."))}
          onSubmit={actions.onSubmit}
          onAnswer={actions.onAnswer}
          onClose={() => {}}
          now={() => NOW}
          liveReceipt={
            submitted && !failing ? (
              <ComposerReceipt
                store={store}
                itemId={submitted}
                onChoose={(item, areaId) => actions.chooseItemSubject(item, areaId)}
                onClaim={actions.claimItem}
              />
            ) : undefined
          }
        />
      ) : null}
      <ToastRegion />
    </main>
  );
}

let root: Root | null = null;
const host = document.getElementById("root")!;

function nextFrame(): Promise<number> {
  return new Promise((resolve) => requestAnimationFrame(() => setTimeout(() => resolve(performance.now()), 0)));
}

// After the rule, the store change and React's commit (which runs in a microtask), before the paint.
function settled(): Promise<number> {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve(performance.now());
    channel.port2.postMessage(0);
  });
}

async function timed(action: () => void): Promise<[number, number]> {
  const t = performance.now();
  action();
  const work = (await settled()) - t;
  return [work, (await nextFrame()) - t];
}

function mount(box = params.get("box") === "1"): void {
  root?.unmount();
  root = createRoot(host);
  root.render(
    <StrictMode>
      <Screen box={box} />
    </StrictMode>,
  );
}

const mine = () => store.get().items.filter((i) => i.ownerId === "me" && i.state === "open");
const claimable = () =>
  store.get().items.filter((i) => i.ownerId === null && i.state === "open" && i.eligibleOwnerIds?.includes("me"));

declare global {
  interface Window {
    orvanetBench: {
      firstRender(): Promise<[number, number]>;
      claim(): Promise<[number, number]>;
      done(): Promise<[number, number]>;
      keystroke(): Promise<[number, number]>;
    };
  }
}

window.orvanetBench = {
  async firstRender() {
    root?.unmount();
    root = null;
    await nextFrame();
    return timed(() => mount(false));
  },
  async claim() {
    const item = claimable()[0]!;
    return timed(() => actions.claimItem(item));
  },
  async done() {
    const item = mine()[0]!;
    return timed(() => actions.markDone(item, null));
  },
  async keystroke() {
    const area = document.querySelector<HTMLTextAreaElement>(".box textarea");
    if (!area) throw new Error("The Box is not open.");
    const setter = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, "value")!.set!;
    return timed(() => {
      setter.call(area, area.value + "a");
      area.dispatchEvent(new Event("input", { bubbles: true }));
    });
  },
};

mount();
