// The whole frame over a seeded record, for the frame benchmark: the sidebar, the top bar, the places and the
// item page, driven by the navigation reducer as the controller drives it. Address parameter: n (items, 10000).
import { StrictMode, useMemo, useState } from "react";
import { createRoot } from "react-dom/client";
import "../../web/src/styles/base.css";
import "./page.css";
import type { Item } from "../../shared/src/index";
import { createItemActions } from "../../web/src/core/actions";
import { Store, initialState, useStore, type State } from "../../web/src/core/state";
import {
  Frame,
  initialNav,
  navReducer,
  talkReach,
  type ControllerActions,
  type NavState,
  type Place,
} from "../../web/src/screens/frame";
import { areas, at, benchItem, NOW, people } from "../support";

const params = new URLSearchParams(location.search);
const N = Number(params.get("n") ?? 10_000);
const ACCOUNT = "http://localhost:8080:c1:me";
const SENTENCES = [
  "Please update the travel policy before the offsite",
  "Laptop for the new hire starting Monday",
  "Invoice 2291 from Nordlys is overdue, can someone check the payment run?",
  "Access to the finance folder for the auditors",
  "Which supplier should we pick for the office chairs?",
];

function seed(): State {
  const team = people.map((p, i) => ({
    ...p,
    name: ["Me Myself", "Ana López", "Jonas Berg", "Priya Natarajan", "Wei Chen"][i] ?? p.name,
  }));
  const items: Item[] = [];
  for (let i = 0; i < N; i++) {
    items.push(
      benchItem(i, {
        body: `${SENTENCES[i % SENTENCES.length]} (#${i})`,
        ownerId: i % 3 === 0 ? team[(i % 4) + 1]!.id : "me",
        senderId: i % 3 === 0 ? "me" : team[(i % 4) + 1]!.id,
        dueAt: at(NOW + ((i % 9) - 2) * 86_400_000),
        createdAt: at(NOW - i * 60_000),
      }),
    );
  }
  return {
    ...initialState(),
    hydrated: true,
    meId: "me",
    companyName: "Acme",
    timezone: "Europe/Stockholm",
    people: team,
    areas,
    items,
    connectionStatus: "online",
    workView: { "c1:me": "queue" },
  };
}

const store = new Store(seed());
store.connected = true;
const nowIso = at(NOW);
const items = createItemActions({
  store,
  session: { companyId: "c1", personId: "me" },
  apiOrigin: "http://localhost:8080",
  now: () => nowIso,
  saveRecord: () => Promise.resolve(),
});
let dispatchNav: ControllerActions["dispatch"] = () => {};

function Host() {
  const [nav, setNav] = useState<NavState>(() => initialNav("queue"));
  const [talkId, setTalkId] = useState<string | null>(null);
  const view = useStore(store, (v) => v);
  const actions = useMemo<ControllerActions>(() => {
    const dispatch: ControllerActions["dispatch"] = (e) => setNav((n) => navReducer(n, e));
    dispatchNav = dispatch;
    return {
      navigate: (patch) =>
        setNav((n) => {
          // As the controller does: a patch that changes nothing keeps the state.
          const change = typeof patch === "function" ? patch(n) : patch;
          return (Object.keys(change) as (keyof NavState)[]).every((k) => Object.is(n[k], change[k]))
            ? n
            : { ...n, ...change };
        }),
      dispatch,
      showPlace: (place) => dispatch({ type: "choose", place, displayed: "queue", account: ACCOUNT }),
      goHome: () => dispatch({ type: "home", displayed: "queue" }),
      openOwnership: () => dispatch({ type: "openOwnership" }),
      showMyPosts: (itemId) => dispatch({ type: "showMyPosts", itemId: itemId ?? null }),
      openAi: (agents) => dispatch({ type: "openAi", agents }),
      openItem: (itemId, focusReply) => dispatch({ type: "openItem", itemId, focusReply, account: ACCOUNT }),
      closeItem: () => dispatch({ type: "closeItem" }),
      openOverlay: (overlay) => setNav((n) => ({ ...n, overlay })),
      closeOverlay: () => setNav((n) => ({ ...n, overlay: "none" })),
      notice: () => {},
      dismissNotice: () => {},
      changeAccount: async () => {},
      dismissLinkNotice: () => {},
      installUpdate: async () => {},
      restartApp: async () => {},
      items,
    };
  }, []);
  return (
    <Frame
      store={store}
      state={view}
      session={{ token: "t".repeat(40), companyId: "c1", personId: "me", expiresAt: "2999-01-01T00:00:00.000Z" }}
      token={null}
      draftAccount={ACCOUNT}
      accountKey="c1:me"
      now={nowIso}
      nav={nav}
      flags={{
        collaborator: false,
        isAdmin: true,
        talkAccess: true,
        talks: true,
        talkReach: talkReach({ talkAccess: true, collaborator: false }, []),
        notetakerOn: false,
        severalCompanies: false,
        toCompany: undefined,
        steadyOffline: false,
        connected: true,
        aiPause: null,
        focusHours: null,
        reviewCount: 0,
      }}
      actions={actions}
      talkId={talkId}
      setTalkId={setTalkId}
      externalWrapupId={null}
      setExternalWrapupId={() => {}}
      notice={null}
      linkNotice={null}
      update={{ status: "idle" }}
      signInError={null}
    />
  );
}

function nextFrame(): Promise<number> {
  return new Promise((resolve) => requestAnimationFrame(() => setTimeout(() => resolve(performance.now()), 0)));
}

// From the action to the next frame: the reducer, React's render and commit, and the paint that follows.
// Actions follow each other one frame apart, as fast as a person clicking or keying through the places.
// The marks bound the span the benchmark's trace reads the main thread's work from.
async function timed(action: () => void): Promise<number> {
  performance.mark("bench-action");
  const t = performance.now();
  action();
  const end = await nextFrame();
  performance.mark("bench-frame");
  return end - t;
}

const CYCLE: Place[] = ["subjects", "people", "sent", "archive", "queue"];
let step = 0;
const mine = () => store.get().items.filter((i) => i.ownerId === "me" && i.state === "open");
let opened = 0;

declare global {
  interface Window {
    orvanetBench: {
      switchPlace(): Promise<number>;
      openItem(): Promise<number>;
      closeItem(): Promise<number>;
    };
  }
}

window.orvanetBench = {
  switchPlace() {
    const place = CYCLE[step++ % CYCLE.length]!;
    return timed(() => dispatchNav({ type: "choose", place, displayed: "queue", account: ACCOUNT }));
  },
  openItem() {
    const list = mine();
    const item = list[opened++ % list.length]!;
    return timed(() => dispatchNav({ type: "openItem", itemId: item.id, account: ACCOUNT }));
  },
  closeItem() {
    return timed(() => dispatchNav({ type: "closeItem" }));
  },
};

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <Host />
  </StrictMode>,
);
