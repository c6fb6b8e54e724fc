import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { FakeStorageShell } from "../support/fake-storage-shell";

// The boot and the controller load many modules afresh in each test, which takes a while on a busy machine.
vi.setConfig({ testTimeout: 30_000 });

const API = "http://localhost:8080";
const SIGN_INS = `${API}#sign-ins-v1`;
const PENDING = `${API}#desktop-sign-in-v1`;
const far = "2999-01-01T00:00:00.000Z";
const ACME = { token: "a".repeat(40), companyId: "c_acme", personId: "p_ada", expiresAt: far };
const BETA = { token: "b".repeat(40), companyId: "c_beta", personId: "p_ada2", expiresAt: far };

let shell: FakeStorageShell;

// Fresh modules with the fake shell in place before the platform adapter looks for it.
async function modules() {
  vi.resetModules();
  (await import("../../src/shell/bridge")).setHostBridge(shell);
  const api = await import("../../src/core/api");
  api.setTransport({ fetch: async () => new Response("ok", { status: 200 }) });
  return {
    api,
    vault: await import("../../src/core/session"),
    session: await import("../../src/app/boot-session"),
    persist: await import("../../src/core/persist"),
  };
}

function holding(...sessions: (typeof ACME)[]): void {
  shell.sessions.set(API, JSON.stringify(sessions[0]));
  shell.sessions.set(SIGN_INS, JSON.stringify(sessions));
}

const commands = () => shell.calls.map((c) => `${c.command} ${String(c.args.namespace ?? "")}`);

beforeEach(() => {
  shell = new FakeStorageShell();
  localStorage.clear();
  sessionStorage.clear();
});

describe("opening the session", () => {
  it("shares one run, and after a failure starts again from the first step", async () => {
    const { session } = await modules();
    shell.refuseNext("secure_session_read", "Secure storage is busy.");
    const first = session.openSession();
    expect(session.openSession()).toBe(first);
    await expect(first).rejects.toThrow("Secure storage is busy.");
    const second = session.openSession();
    expect(second).not.toBe(first);
    await second;
    expect(session.openSession()).toBe(second);
  });

  it("reads a pending desktop sign-in only without a current session, before the sign-in return", async () => {
    const { session } = await modules();
    const order: string[] = [];
    session.setSignInReturnRunner(async () => {
      order.push(`return after ${commands().filter((c) => c.includes(PENDING)).length} pending reads`);
    });
    await session.openSession();
    expect(order).toEqual(["return after 1 pending reads"]);

    holding(ACME);
    shell.calls.length = 0;
    const again = await modules();
    await again.session.openSession();
    expect(commands().some((c) => c.includes(PENDING))).toBe(false);
  });

  it("opens the workspace of the session the sign-in return made current", async () => {
    const { vault, session, persist } = await modules();
    session.setSignInReturnRunner(() => vault.saveSession(ACME));
    await session.openSession();
    await persist.load();
    const read = shell.calls.find((c) => c.command === "secure_store_read")!;
    expect(read.args.namespace).toBe(`orvanet-workspace-v1:${JSON.stringify([API, "c_acme", "p_ada"])}`);
  });

  it.each([
    [
      "review link",
      "orvanet.review-link.v1",
      { company: "c_beta", api: API, account: null, expires: Date.now() + 60_000 },
    ],
    [
      "item link",
      "orvanet.item-link.v1",
      { id: "i_1234", company: "c_beta", api: API, account: null, expires: Date.now() + 60_000 },
    ],
  ])("switches to the held company a %s names", async (_, key, link) => {
    holding(ACME, BETA);
    localStorage.setItem(key, JSON.stringify(link));
    const { vault, session } = await modules();
    await session.openSession();
    expect(vault.loadSession()?.companyId).toBe("c_beta");
  });

  it("stays in the current company when the linked one is not held", async () => {
    holding(ACME);
    localStorage.setItem(
      "orvanet.review-link.v1",
      JSON.stringify({ company: "c_other", api: API, account: null, expires: Date.now() + 60_000 }),
    );
    const { vault, session } = await modules();
    await session.openSession();
    expect(vault.loadSession()?.companyId).toBe("c_acme");
  });
});

describe("the boot root", () => {
  let root: Root | undefined;
  let container: HTMLDivElement;

  beforeEach(() => {
    container = document.createElement("div");
    document.body.append(container);
  });
  afterEach(() => {
    act(() => root?.unmount());
    root = undefined;
    container.remove();
  });

  async function boot(
    props: { route?: "app" | "staff" | "connect"; signInReturn?: boolean; runner?: () => Promise<void> } = {},
  ) {
    const loaded = await modules();
    if (props.runner) loaded.session.setSignInReturnRunner(props.runner);
    const { BootRoot } = await import("../../src/app/BootRoot");
    // The application loads apart from the boot root; transformed here, its first load does not eat the waits below.
    await import("../../src/app/App");
    const navigate = vi.fn();
    const reload = vi.fn();
    root = createRoot(container);
    await act(async () => {
      root!.render(
        <BootRoot
          route={props.route ?? "app"}
          signInReturn={props.signInReturn ?? false}
          navigate={navigate}
          reload={reload}
        />,
      );
    });
    return { ...loaded, navigate, reload };
  }

  const settle = () => act(() => new Promise((r) => setTimeout(r, 20)));
  // Waits, a little at a time, until the screen shows what the test expects next.
  const until = async (check: () => boolean) => {
    for (let i = 0; i < 100 && !check(); i++) await settle();
  };
  const failed = () => container.querySelector('[role="alert"]') !== null;
  const text = () => container.textContent ?? "";
  const button = (name: string) => [...container.querySelectorAll("button")].find((b) => b.textContent === name);

  it("shows why opening failed, and Try again opens it", async () => {
    shell.refuseNext("secure_session_read", "Secure storage is busy.");
    await boot();
    await until(failed);
    const alert = container.querySelector('[role="alert"]')!;
    expect(alert.querySelector("h1")!.textContent).toBe("Secure storage could not be opened.");
    expect(alert.textContent).toContain("Secure storage is busy.");
    expect(alert.textContent).toContain("Your saved work has been preserved.");
    expect(button("Back to sign-in")).toBeUndefined();
    await act(async () => button("Try again")!.click());
    await until(() => container.querySelector("main") !== null);
    // Signed out, the first screen past the boot is the sign-in screen.
    expect(container.querySelector("main h1")!.textContent).toBe("Sign in to Orvanet");
  });

  it.each([
    // the last start's mark, a session in the vault, the part asked for before the vault answers, the mark after
    [null, true, false, "1"],
    ["1", true, true, "1"],
    ["1", false, true, null],
    [null, false, false, null],
  ])(
    "with the mark %s and a session %s, asks for the frame's part before the vault answers: %s; leaves the mark %s",
    async (mark, signedIn, early, after) => {
      const PART = "../../src/screens/frame";
      let asked = 0;
      vi.doMock(PART, async (original: () => Promise<unknown>) => {
        asked++;
        return original();
      });
      try {
        if (mark !== null) localStorage.setItem("orvanet.opened-signed-in", mark);
        if (signedIn) holding(ACME);
        const answer = shell.holdNext("secure_session_read");
        await boot();
        // A loaded machine may take longer than one short wait to reach the import; an early ask is waited for.
        if (early) await until(() => asked > 0);
        else await settle();
        expect(asked > 0).toBe(early);
        await act(async () => answer());
        await until(() => container.querySelector("main") !== null || container.querySelector(".boot-mark") === null);
        // Signed in, the part is asked for in any case (the browser's suite counts its fetches).
        if (signedIn) {
          await until(() => asked > 0);
          expect(asked).toBeGreaterThan(0);
        }
        expect(localStorage.getItem("orvanet.opened-signed-in")).toBe(after);
      } finally {
        vi.doUnmock(PART);
      }
    },
  );

  it("shows a card with a way to reload when the application part does not load", async () => {
    vi.doMock("../../src/app/App", () => {
      throw new Error("The part is missing.");
    });
    try {
      const loaded = await modules();
      const { BootRoot } = await import("../../src/app/BootRoot");
      root = createRoot(container);
      await act(async () => {
        root!.render(<BootRoot route="app" signInReturn={false} navigate={vi.fn()} reload={vi.fn()} />);
      });
      await until(failed);
      expect(container.querySelector('[role="alert"] h1')!.textContent).toBe(
        "That didn’t work. Nothing was lost. Try again.",
      );
      expect(button("Try again")).toBeDefined();
      expect(loaded.vault.loadSession()).toBeNull();
    } finally {
      vi.doUnmock("../../src/app/App");
    }
  });

  it("names a failed sign-in return and offers the way back to sign-in", async () => {
    const { reload } = await boot({ signInReturn: true, runner: () => Promise.reject(new Error("The link expired.")) });
    await until(failed);
    const alert = container.querySelector('[role="alert"]')!;
    expect(alert.querySelector("h1")!.textContent).toBe("Sign-in could not be completed.");
    expect(alert.textContent).toContain("The link expired.");
    await act(async () => button("Back to sign-in")!.click());
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it("tells a non-error rejection by the hint and shows markup from the address as text", async () => {
    const { bootFailure } = await import("../../src/app/BootRoot");
    expect(bootFailure("nope", true)).toEqual({
      title: "Sign-in could not be completed.",
      reason: "Please try again.",
      note: "Your saved work has been preserved.",
    });
    const { BootScreen } = await import("../../src/screens/frame/BootScreen");
    const onBack = vi.fn();
    root = createRoot(container);
    await act(async () => {
      root!.render(
        <BootScreen
          failure={{ title: "Sign-in could not be completed.", reason: '<img src=x onerror="alert(1)">' }}
          signInReturn
          onBackToSignIn={onBack}
          onRetry={() => {}}
        />,
      );
    });
    expect(container.querySelector("img[src=x]")).toBeNull();
    expect(text()).toContain('<img src=x onerror="alert(1)">');
    expect(button("Back to sign-in")!.className).toBe("button-primary");
    expect(button("Try again")!.className).toBe("button-secondary");
    await act(async () => button("Back to sign-in")!.click());
    expect(onBack).toHaveBeenCalled();
  });

  it("goes back to the operator console after signing in on the way from it", async () => {
    holding(ACME);
    sessionStorage.setItem("orvanet.staff-return", "1");
    const { navigate } = await boot();
    await until(() => navigate.mock.calls.length > 0);
    expect(navigate).toHaveBeenCalledWith("/admin");
    expect(sessionStorage.getItem("orvanet.staff-return")).toBeNull();
  });

  it("goes back to the AI-app request after signing in on the way from it", async () => {
    holding(ACME);
    sessionStorage.setItem("orvanet.connect-return", "req 1/2");
    const { navigate } = await boot();
    await until(() => navigate.mock.calls.length > 0);
    expect(navigate).toHaveBeenCalledWith("/connect?request=req%201%2F2");
    expect(sessionStorage.getItem("orvanet.connect-return")).toBeNull();
  });

  it("keeps both return marks while signed out, and drops the console's once there", async () => {
    sessionStorage.setItem("orvanet.staff-return", "1");
    sessionStorage.setItem("orvanet.connect-return", "req1");
    const { navigate } = await boot();
    await until(() => container.querySelector("main") !== null);
    expect(navigate).not.toHaveBeenCalled();
    expect(sessionStorage.getItem("orvanet.connect-return")).toBe("req1");

    act(() => root?.unmount());
    root = undefined;
    await boot({ route: "staff" });
    // The console is its own part, loaded on demand.
    for (let i = 0; i < 100 && !text().includes("staff account"); i++) await settle();
    expect(sessionStorage.getItem("orvanet.staff-return")).toBeNull();
    expect(text()).toContain("Sign in with your staff account");
  });
});

describe("the controller's entry", () => {
  let root: Root | undefined;
  let container: HTMLDivElement;
  beforeEach(() => {
    container = document.createElement("div");
    document.body.append(container);
  });
  afterEach(() => {
    act(() => root?.unmount());
    root = undefined;
    container.remove();
  });

  async function mountApp(service: () => Promise<Response>) {
    const { api, session } = await modules();
    api.setTransport({ fetch: service });
    await session.openSession();
    const { App } = await import("../../src/app/App");
    root = createRoot(container);
    await act(async () => root!.render(<App />));
    const pause = () => act(() => new Promise((r) => setTimeout(r, 20)));
    for (let i = 0; i < 400 && !container.querySelector('main, [role="alert"]'); i++) await pause();
    // The signal goes out on the frame after the one that drew the screen.
    await pause();
    await pause();
  }
  const readies = () => shell.emitted.filter((e) => e.event === "ready").length;

  it.each([
    ["answers", async () => new Response("ok", { status: 200 })],
    ["is unreachable", async (): Promise<Response> => Promise.reject(new TypeError("Failed to fetch"))],
  ])("says ready once the record is loaded and the service %s", async (_, service) => {
    await mountApp(service);
    expect(container.querySelector("main h1")!.textContent).toBe("Sign in to Orvanet");
    expect(readies()).toBe(1);
  });

  it("shows a failed load and never says ready", async () => {
    shell.refuseNext("secure_store_read", "Secure storage is busy.");
    await mountApp(async () => new Response("ok", { status: 200 }));
    expect(container.querySelector('[role="alert"] h1')!.textContent).toBe(
      "Saved work could not be read. It has been preserved.",
    );
    expect(readies()).toBe(0);
  });
});

describe("the boot script", () => {
  it('stops with "No #root element." in a document without one, after applying the theme', async () => {
    vi.resetModules();
    localStorage.setItem("orvanet.theme", "dark");
    const before = document.body.innerHTML;
    document.body.innerHTML = "";
    try {
      await expect(import("../../src/main")).rejects.toThrow("No #root element.");
      expect(document.documentElement.getAttribute("data-theme")).toBe("dark");
    } finally {
      document.body.innerHTML = before;
    }
  });

  it("takes the link parameters out of the address before the first render", async () => {
    shell = new FakeStorageShell();
    vi.resetModules();
    (await import("../../src/shell/bridge")).setHostBridge(shell);
    // An unreachable service answers at once, not after the test.
    (await import("../../src/core/api")).setTransport({ fetch: async () => new Response("", { status: 503 }) });
    // The boot renders into a root of its own; it is unmounted at the end, or a part that loads later would
    // render into a document that is gone.
    const rendered: Root[] = [];
    vi.doMock("react-dom/client", async (importOriginal) => {
      const real = await importOriginal<typeof import("react-dom/client")>();
      return {
        ...real,
        createRoot: (...args: Parameters<typeof real.createRoot>) => {
          const made = real.createRoot(...args);
          rendered.push(made);
          return made;
        },
      };
    });
    window.history.replaceState(null, "", "/?open=i_1234&company=c_acme&slackClaim=abc&team=Acme&keep=1");
    const root = document.createElement("div");
    root.id = "root";
    document.body.append(root);
    try {
      await act(async () => {
        await import("../../src/main");
      });
      // The parts the boot loads apart (the application, the sign-in flows) arrive under act, not after the test.
      for (let i = 0; i < 400 && !root.querySelector("main"); i++)
        await act(() => new Promise((r) => setTimeout(r, 20)));
      expect(rendered).toHaveLength(1);
      expect(window.location.search).toBe("?keep=1");
      expect(JSON.parse(localStorage.getItem("orvanet.item-link.v1")!)).toMatchObject({
        id: "i_1234",
        company: "c_acme",
      });
      expect(JSON.parse(localStorage.getItem("orvanet.slack-claim")!)).toMatchObject({ code: "abc", team: "Acme" });
    } finally {
      act(() => rendered.forEach((made) => made.unmount()));
      vi.doUnmock("react-dom/client");
      root.remove();
      window.history.replaceState(null, "", "/");
    }
  });
});
