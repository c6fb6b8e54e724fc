// The client document in the real shell: served from the embedded assets under the policy, and a desktop sign-in
// finished from a second launch's link against the local service, only when the link's state is the pending one.
import { spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import type { ServiceHandle } from "../service/main";
import { ADA, acme } from "../acme";
import { Driver, PROGRAM, startLocalService, waitFor } from "./harness";

// The service origin a development build points at.
const API = "http://localhost:8080";
const PENDING = `${API}#desktop-sign-in-v1`;
// The first screen past the boot: signed out, the sign-in screen; signed in, a gate or the frame.
const FIRST_SCREEN = `document.querySelector("main")`;

describe("the client document in the shell", () => {
  let driver: Driver | undefined;
  afterEach(async () => {
    await driver?.quit();
    driver = undefined;
  });

  it("loads from the embedded assets under the policy, its style nonce written in", async () => {
    driver = await Driver.launch([], { ORVANET_PERF: undefined });
    await waitFor(() => driver!.run<boolean>(`return ${FIRST_SCREEN} !== null;`));
    const seen = await driver.run<Record<string, unknown>>(`
      const answer = await fetch(location.href);
      const inline = document.querySelector("script:not([src])").textContent;
      const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", new TextEncoder().encode(inline)));
      const inlineHash = btoa(String.fromCharCode(...digest));
      const policy = answer.headers.get("content-security-policy");
      const probe = document.createElement("div");
      probe.className = "boot-bar";
      document.body.append(probe);
      const width = getComputedStyle(probe).width;
      probe.remove();
      let evaluated = true;
      try { eval("1"); } catch (e) { evaluated = false; }
      const script = document.createElement("script");
      script.textContent = "window.__injected = true";
      document.head.append(script);
      return {
        origin: location.origin,
        theme: document.documentElement.getAttribute("data-theme"),
        policy,
        inlineHash,
        nonce: document.querySelector("style").nonce,
        width,
        evaluated,
        injected: window.__injected === true,
      };`);
    expect(seen.origin).toBe("orvanet-app://localhost");
    expect(["light", "dark"]).toContain(seen.theme);
    expect(seen.nonce).not.toBe("");
    expect(seen.nonce).not.toBe("__ORVANET_STYLE_NONCE__");
    // The document's own style element applies (its nonce matches), while eval and an unhashed script do not run.
    expect(seen.width).toBe("112px");
    expect(seen.evaluated).toBe(false);
    expect(seen.injected).toBe(false);
    expect(seen.policy).toContain(`default-src 'self' 'sha256-${seen.inlineHash}'`);
    // Every serving gets a fresh nonce, so the fetched copy's differs from the page's.
    expect(seen.policy).toMatch(/style-src [^;]*'nonce-[A-Za-z0-9+/=]{24}'/);
    expect(seen.policy).not.toContain(`'nonce-${seen.nonce}'`);
  });

  it('follows the desktop\'s colour scheme while the preference is "system"', async () => {
    // A settings file the program reads through GSettings, with the desktop asking for dark.
    const config = mkdtempSync(join(tmpdir(), "orvanet-config-"));
    mkdirSync(join(config, "glib-2.0", "settings"), { recursive: true });
    writeFileSync(
      join(config, "glib-2.0", "settings", "keyfile"),
      "[org/gnome/desktop/interface]\ncolor-scheme='prefer-dark'\n",
    );
    driver = await Driver.launch([], {
      ORVANET_PERF: undefined,
      GSETTINGS_BACKEND: "keyfile",
      XDG_CONFIG_HOME: config,
    });
    const d = driver;
    const painted = (theme: string) =>
      waitFor(() =>
        d.run<boolean>(
          `return ${FIRST_SCREEN} !== null && document.documentElement.getAttribute("data-theme") === arguments[0] &&
             matchMedia("(prefers-color-scheme: dark)").matches === (arguments[0] === "dark");`,
          theme,
        ),
      );
    await painted("dark");
    await d.run(`localStorage.setItem("orvanet.theme", "light");`);
    await d.refresh();
    await painted("light");
    await d.run(`localStorage.setItem("orvanet.theme", "system");`);
    await d.refresh();
    await painted("dark");
  });

  it("draws in the desktop's interface font, named before the cross-platform list", async () => {
    const config = mkdtempSync(join(tmpdir(), "orvanet-config-"));
    mkdirSync(join(config, "gtk-3.0"));
    writeFileSync(join(config, "gtk-3.0", "settings.ini"), "[Settings]\ngtk-font-name=Cantarell Bold 11\n");
    driver = await Driver.launch([], { ORVANET_PERF: undefined, XDG_CONFIG_HOME: config });
    const d = driver;
    await waitFor(() => d.run<boolean>(`return ${FIRST_SCREEN} !== null;`));
    const fonts = await d.run<{ named: string; body: string }>(`return {
      named: getComputedStyle(document.documentElement).getPropertyValue("--desktop-ui-font").trim(),
      body: getComputedStyle(document.body).fontFamily,
    };`);
    expect(fonts.named).toBe('"Cantarell"');
    expect(fonts.body).toMatch(/^"?Cantarell"?, -apple-system, "?Segoe UI"?,.*sans-serif$/);
  });

  describe("a desktop sign-in from a second launch", () => {
    let service: ServiceHandle | undefined;
    let companyId = "";
    beforeAll(async () => {
      service = await startLocalService();
      companyId = service.seed(acme({ people: [ADA], areas: [] })).companyId;
    }, 90_000);
    afterAll(async () => {
      await service?.close();
    });

    it("completes only when the link's state matches the pending one", async () => {
      const svc = service!;
      const post = (path: string, body: unknown) =>
        fetch(svc.url + path, {
          method: "POST",
          headers: { "content-type": "application/json" },
          body: JSON.stringify(body),
        });
      await post("/auth/link", { email: ADA.email });
      const { linkToken } = (await (await fetch(`${svc.url}/__control/code?email=${ADA.email}`)).json()) as {
        linkToken: string;
      };

      driver = await Driver.launch([], { ORVANET_PERF: undefined });
      const d = driver;
      await waitFor(() => d.run<boolean>(`return ${FIRST_SCREEN} !== null;`));
      const state = "S".repeat(43);
      const verifier = "V".repeat(43);
      await d.run(
        `await window.__ORVANET_IPC__.invoke("secure_session_write", { namespace: arguments[0], value: arguments[1] });`,
        PENDING,
        JSON.stringify({ email: ADA.email, verifier, state, expiresAt: Date.now() + 10 * 60_000 }),
      );
      await d.refresh();
      await waitFor(() => d.run<boolean>(`return ${FIRST_SCREEN} !== null;`));
      const current = () =>
        d.run<string | null>(
          `return await window.__ORVANET_IPC__.invoke("secure_session_read", { namespace: arguments[0] });`,
          API,
        );
      const redeems = () => svc.requests().filter((r) => r.path === "/auth/redeem");
      svc.clearRequests();

      const launch = (link: string) =>
        spawnSync(PROGRAM, [link], { timeout: 20_000, env: { ...process.env, ORVANET_PERF: undefined } }).status;
      expect(launch(`orvanet://auth/sign-in#token=${linkToken}&state=${"X".repeat(43)}`)).toBe(0);
      await waitFor(() =>
        d.run<boolean>(
          `return (document.querySelector('[role="alert"]')?.textContent ?? "").includes("another sign-in");`,
        ),
      );
      expect(redeems()).toEqual([]);
      expect(await current()).toBeNull();

      expect(launch(`orvanet://auth/sign-in#token=${linkToken}&state=${state}`)).toBe(0);
      const stored = await waitFor(async () => (await current()) ?? undefined);
      expect(JSON.parse(stored)).toMatchObject({ companyId });
      expect(redeems()).toHaveLength(1);
      expect(JSON.parse(redeems()[0]!.body)).toMatchObject({ token: linkToken, desktop: { verifier, state } });
      // The page reloads into the account.
      await waitFor(() =>
        d.run<boolean>(
          `const main = ${FIRST_SCREEN}; return main !== null && document.getElementById("signin-title") === null;`,
        ),
      );
      // Later tests start signed out.
      await d.run(
        `for (const namespace of arguments[0]) await window.__ORVANET_IPC__.invoke("secure_session_delete", { namespace });`,
        [API, `${API}#sign-ins-v1`, PENDING],
      );
    });
  });
});
