// The update between two builds of the real program: a local feed signed with this test's key offers a newer
// build, the running one shows the notice, installs it on request behind the cover and restarts into the new
// version; a feed offering the same, an older or a foreign-signed version is never offered. Installed from the
// package, the program hands the verified package to the system's package installer instead, which replaces it.
import { execFile, execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import {
  chmodSync,
  copyFileSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  rmSync,
  writeFileSync,
} from "node:fs";
import { createServer, type Server } from "node:https";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import type { ServiceHandle } from "../service/server";
import type { Seeded } from "../service/seed";
import { ADA, acme, GENERAL } from "../acme";
import { Driver, seedSignIn, startLocalService, waitFor } from "./harness";

const ROOT = resolve(__dirname, "../..");
const BUILD = join(ROOT, "build/desktop");
const API = "http://localhost:8080";
const READY = "An update is ready. Installing may close Orvanet. ";
const INSTALLED = "Update installed. ";
const COVER = "Installing update. Please keep Orvanet open.";
const PLATFORM = process.arch === "arm64" ? "linux-aarch64" : "linux-x86_64";

const OLD = (
  JSON.parse(readFileSync(join(ROOT, "desktop/config/app.json"), "utf8")) as { identity: { version: string } }
).identity.version;
const NEXT = OLD.replace(/\d+$/, (patch) => String(Number(patch) + 1));

interface Offer {
  version: string;
  file: string;
  signature: string;
  platform?: string;
}
interface Asked {
  path: string;
  agent: string;
}

const run = (program: string, args: string[], cwd?: string, env: NodeJS.ProcessEnv = {}) =>
  new Promise<void>((res, rej) =>
    execFile(program, args, { cwd, maxBuffer: 16 << 20, env: { ...process.env, ...env } }, (error, _out, err) =>
      error ? rej(new Error(`${program}: ${err}`)) : res(),
    ),
  );
const sha256 = (file: string) => createHash("sha256").update(readFileSync(file)).digest("hex");

describe("updating the real program", () => {
  const dir = mkdtempSync(join(tmpdir(), "orvanet-update-"));
  const packages = join(dir, "packages");
  let feed: Server;
  let origin = "";
  let offer: Offer | null = null;
  const asked: Asked[] = [];
  let service: ServiceHandle;
  let team: Seeded;
  let driver: Driver | undefined;

  // The package for `version`, signed by `key` with the version in the signed comment, as the feed's next offer.
  async function sign(program: string, version: string, key = "release"): Promise<Offer> {
    const file = `orvanet-${version}-${key}`;
    copyFileSync(program, join(packages, file));
    await run("minisign", [
      "-S",
      "-s",
      join(dir, `${key}.key`),
      "-m",
      join(packages, file),
      "-t",
      `file:orvanet\tversion:${version}`,
    ]);
    return {
      version,
      file,
      signature: Buffer.from(readFileSync(join(packages, `${file}.minisig`))).toString("base64"),
    };
  }

  // The same compiled program linked with this test's feed, key and certificate, at `version`.
  function buildProgram(version: string, to: string) {
    mkdirSync(join(BUILD, "variant"), { recursive: true });
    const pubkey = readFileSync(join(dir, "release.pub")).toString("base64");
    writeFileSync(
      join(BUILD, "variant/settings.json"),
      JSON.stringify({
        version,
        feed: `${origin}/desktop/latest.json`,
        pubkey,
        "update-ca": join(dir, "feed-cert.pem"),
      }),
    );
    execFileSync("cmake", ["--build", BUILD, "--target", "orvanet_variant"], { stdio: "pipe" });
    copyFileSync(join(BUILD, "variant/orvanet"), to);
    chmodSync(to, 0o755);
  }

  beforeAll(async () => {
    mkdirSync(packages);
    await run("openssl", [
      "req",
      "-x509",
      "-newkey",
      "ec",
      "-pkeyopt",
      "ec_paramgen_curve:prime256v1",
      "-nodes",
      "-days",
      "2",
      "-keyout",
      join(dir, "feed-key.pem"),
      "-out",
      join(dir, "feed-cert.pem"),
      "-subj",
      "/CN=127.0.0.1",
      "-addext",
      "subjectAltName=IP:127.0.0.1",
    ]);
    for (const key of ["release", "stranger"])
      await run("minisign", ["-G", "-f", "-W", "-p", join(dir, `${key}.pub`), "-s", join(dir, `${key}.key`)]);

    feed = createServer(
      { key: readFileSync(join(dir, "feed-key.pem")), cert: readFileSync(join(dir, "feed-cert.pem")) },
      (req, res) => {
        const path = req.url ?? "";
        asked.push({ path, agent: req.headers["user-agent"] ?? "" });
        if (path === "/desktop/latest.json" && offer) {
          res.setHeader("content-type", "application/json");
          res.end(
            JSON.stringify({
              version: offer.version,
              notes: "Fixes",
              pub_date: "2026-12-01T00:00:00Z",
              platforms: {
                [offer.platform ?? PLATFORM]: { url: `${origin}/packages/${offer.file}`, signature: offer.signature },
              },
            }),
          );
        } else if (path.startsWith("/packages/") && offer && path === `/packages/${offer.file}`) {
          res.end(readFileSync(join(packages, offer.file)));
        } else {
          res.statusCode = path === "/desktop/latest.json" ? 204 : 404;
          res.end();
        }
      },
    );
    await new Promise<void>((r) => feed.listen(0, "127.0.0.1", r));
    origin = `https://127.0.0.1:${(feed.address() as { port: number }).port}`;

    mkdirSync(join(dir, "builds"));
    buildProgram(OLD, join(dir, "builds/old"));
    buildProgram(NEXT, join(dir, "builds/next"));

    service = await startLocalService();
    team = service.seed(acme({ people: [ADA], areas: [GENERAL] }));
  }, 300_000);
  afterAll(async () => {
    await service?.close();
    await new Promise((r) => (feed ? feed.close(r) : r(undefined)));
    rmSync(dir, { recursive: true, force: true });
  });
  afterEach(async () => {
    // Later tests start signed out, also when this one stopped while the restarted program ran outside WebDriver.
    const signOut = (d: Driver) =>
      d.run(
        `for (const namespace of arguments[0]) await window.__ORVANET_IPC__.invoke("secure_session_delete", { namespace });`,
        [API],
      );
    if (!driver) return;
    const done = await signOut(driver).then(
      (answer) => answer === null || answer === undefined,
      () => false,
    );
    await driver.quit();
    driver = undefined;
    if (!done) {
      const fresh = await Driver.launch([], { ORVANET_PERF: undefined });
      await waitFor(() => fresh.run<boolean>(`return typeof window.__ORVANET_IPC__ !== "undefined";`), 40_000).catch(
        () => {},
      );
      await signOut(fresh).catch(() => {});
      await fresh.quit();
    }
  });

  // Starts `program` under WebDriver with its own updater state, signed in to a workspace, and waits for the frame.
  async function openSignedIn(program: string, state: string, env: NodeJS.ProcessEnv = {}): Promise<Driver> {
    driver = await Driver.launch([], {
      ORVANET_PERF: undefined,
      ORVANET_TEST_PROGRAM: program,
      XDG_STATE_HOME: state,
      ...env,
    });
    const d = driver;
    await seedSignIn(d, {
      api: API,
      companyId: team.companyId,
      person: team.people[0]!,
      record: { timezone: "Europe/Stockholm" },
    });
    await waitFor(
      () =>
        d.run<boolean>(
          `return [...document.querySelectorAll('[role="tab"]')].some((t) => t.textContent === "My queue");`,
        ),
      30_000,
    );
    return d;
  }

  const notice = (d: Driver) =>
    d.run<{ text: string; buttons: string[] } | null>(`
      const shown = [...document.querySelectorAll('[role="status"]')].find((e) => /update/i.test(e.textContent));
      return shown ? { text: shown.textContent, buttons: [...shown.querySelectorAll("button")].map((b) => b.textContent) } : null;`);
  const version = (d: Driver) => d.run<string>(`return await window.__ORVANET_IPC__.invoke("plugin:app|version");`);
  const feedChecks = () => asked.filter((a) => a.path === "/desktop/latest.json");

  it("installs a newer signed build on request behind the cover and restarts into it", async () => {
    const app = join(dir, "installed");
    mkdirSync(app);
    const program = join(app, "orvanet");
    copyFileSync(join(dir, "builds/old"), program);
    chmodSync(program, 0o755);
    offer = await sign(join(dir, "builds/next"), NEXT);
    const state = join(dir, "state-install");

    const d = await openSignedIn(program, state);
    expect(await version(d)).toBe(OLD);
    await waitFor(async () => ((await notice(d))?.text.startsWith(READY) ? true : undefined), 30_000);
    expect(await notice(d)).toEqual({ text: `${READY}Install update`, buttons: ["Install update"] });
    expect(feedChecks().every((a) => a.agent === `Orvanet/${OLD}`)).toBe(true);

    // What the window looks like while the install runs, taken at every change of the page.
    await d.run(
      `
      window.__seen = [];
      const look = () => {
        const cover = [...document.querySelectorAll('[role="status"]')].find((e) => e.textContent === arguments[0]);
        window.__seen.push({
          cover: cover ? cover.textContent : null,
          focused: Boolean(cover) && document.activeElement === cover,
          inert: document.querySelector('.frame')?.inert === true,
        });
      };
      new MutationObserver(look).observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
      document.addEventListener("focusin", look, true);
      [...document.querySelectorAll("button")].find((b) => b.textContent === "Install update").click();`,
      COVER,
    );
    await waitFor(async () => ((await notice(d))?.text.startsWith(INSTALLED) ? true : undefined), 60_000);
    expect(await notice(d)).toEqual({ text: `${INSTALLED}Restart Orvanet now`, buttons: ["Restart Orvanet now"] });
    const seen = await d.run<{ cover: string | null; focused: boolean; inert: boolean }[]>(`return window.__seen;`);
    expect(seen).toContainEqual({ cover: COVER, focused: true, inert: true });
    // Once installed the cover is gone and the window takes input again.
    await waitFor(() =>
      d.run<boolean>(
        `return document.querySelector('.frame').inert === false &&
        ![...document.querySelectorAll('[role="status"]')].some((e) => e.textContent === arguments[0]);`,
        COVER,
      ),
    );
    expect(sha256(program)).toBe(sha256(join(dir, "builds/next")));
    expect(readFileSync(join(state, "com.orvanet.app/updater/installed-version"), "utf8")).toBe(`${NEXT}\n`);

    // The restart replaces this process with the installed build, which asks the feed as the new version.
    const before = feedChecks().length;
    await d.run(
      `setTimeout(() => [...document.querySelectorAll("button")].find((b) => b.textContent === "Restart Orvanet now").click(), 100);`,
    );
    const restarted = await waitFor(
      () =>
        feedChecks()
          .slice(before)
          .find((a) => a.agent !== `Orvanet/${OLD}`),
      60_000,
    );
    expect(restarted.agent).toBe(`Orvanet/${NEXT}`);
    await driver!.quit();
    driver = undefined;

    // Started again, it reports the new version and is offered nothing: the feed's version is its own.
    const again = await openSignedIn(program, state);
    expect(await version(again)).toBe(NEXT);
    const checked = feedChecks().length;
    expect(await again.run(`return await window.__ORVANET_IPC__.invoke("plugin:updater|check");`)).toBeNull();
    expect(feedChecks().length).toBeGreaterThan(checked);
    expect(await notice(again)).toBeNull();
  });

  it("installed from the package, hands the verified package to the package installer with consent and never replaces the program itself", async () => {
    // Both builds as their packages; the older one installed by the real dpkg into a root of this test's own.
    const debs = join(dir, "debs");
    mkdirSync(debs);
    for (const [version, program] of [
      [OLD, "old"],
      [NEXT, "next"],
    ] as const)
      await run(join(ROOT, "scripts/package"), [], ROOT, {
        ORVANET_PROGRAM: join(dir, "builds", program),
        ORVANET_VERSION: version,
        OUT: join(debs, `${program}.deb`),
      });
    const root = join(dir, "dpkg-root");
    for (const d of ["var/lib/dpkg/info", "var/lib/dpkg/updates", "var/lib/dpkg/triggers"])
      mkdirSync(join(root, d), { recursive: true });
    writeFileSync(join(root, "var/lib/dpkg/status"), "");
    const dpkg = ["dpkg", `--root=${root}`, "--force-depends"];
    execFileSync(dpkg[0]!, [...dpkg.slice(1), "-i", join(debs, "old.deb")], { stdio: "pipe" });
    const program = join(root, "usr/bin/orvanet");
    const packaged = () =>
      execFileSync("dpkg-query", [`--admindir=${root}/var/lib/dpkg`, "-W", "-f=${Version}", "orvanet"], {
        encoding: "utf8",
      });
    expect(packaged()).toBe(OLD);

    // pkexec as the person answers it: refused while the refusal file exists, else consenting, and the install then
    // done by dpkg in the test's root. It records what it was handed.
    const bin = join(dir, "bin");
    const handed = join(dir, "handed");
    const refuse = join(dir, "refuse");
    mkdirSync(bin);
    writeFileSync(
      join(bin, "pkexec"),
      `#!/bin/bash
printf '%s\n' "$*" >> '${handed}'
cp "$4" '${handed}.deb'
[ -e '${refuse}' ] && exit 126
` +
        `[ "$2 $3" = "install --yes" ] || exit 1
exec ${dpkg.join(" ")} -i "$4" >/dev/null 2>&1
`,
    );
    chmodSync(join(bin, "pkexec"), 0o755);
    writeFileSync(refuse, "");
    offer = { ...(await sign(join(debs, "next.deb"), NEXT)), platform: `${PLATFORM}-deb` };
    const state = join(dir, "state-package");
    const before = sha256(program);

    const d = await openSignedIn(program, state, { PATH: `${bin}:${process.env.PATH}` });
    expect(await version(d)).toBe(OLD);
    await waitFor(async () => ((await notice(d))?.text.startsWith(READY) ? true : undefined), 30_000);
    const press = () =>
      d.run(`[...document.querySelectorAll("button")].find((b) => b.textContent === "Install update").click();`);
    const alert = () =>
      d.run<string | null>(`return document.querySelector('.frame-update [role="alert"]')?.textContent ?? null;`);

    // Refused: nothing changes, the notice says what to do, and the download stays for another try.
    await press();
    await waitFor(async () => ((await alert()) !== null ? true : undefined), 30_000);
    expect(await alert()).toBe(
      "The update was not installed. Try again, or update Orvanet with your package manager. Your work was kept.",
    );
    expect(sha256(program)).toBe(before);
    expect(packaged()).toBe(OLD);

    rmSync(refuse);
    await press();
    await waitFor(async () => ((await notice(d))?.text.startsWith(INSTALLED) ? true : undefined), 60_000);
    const update = join(state, "com.orvanet.app/updater/update.deb");
    expect(readFileSync(handed, "utf8").trim().split("\n")).toEqual(
      Array(2).fill(`/usr/bin/apt-get install --yes ${update}`),
    );
    expect(sha256(`${handed}.deb`)).toBe(sha256(join(debs, "next.deb")));
    expect(existsSync(update)).toBe(false);
    expect(packaged()).toBe(NEXT);
    expect(sha256(program)).not.toBe(before);

    const checked = feedChecks().length;
    await d.run(
      `setTimeout(() => [...document.querySelectorAll("button")].find((b) => b.textContent === "Restart Orvanet now").click(), 100);`,
    );
    const restarted = await waitFor(
      () =>
        feedChecks()
          .slice(checked)
          .find((a) => a.agent !== `Orvanet/${OLD}`),
      60_000,
    );
    expect(restarted.agent).toBe(`Orvanet/${NEXT}`);
  });

  it("never offers the same, an older or a foreign-signed version", async () => {
    const program = join(dir, "builds/next");
    const d = await openSignedIn(program, join(dir, "state-offers"));
    const start = asked.length;
    expect(await version(d)).toBe(NEXT);
    const later = NEXT.replace(/\d+$/, (patch) => String(Number(patch) + 1));
    const cases: [string, Offer, unknown][] = [
      ["the same version", await sign(program, NEXT), null],
      ["an older version", await sign(join(dir, "builds/old"), OLD), null],
      [
        "a newer version signed by another key",
        await sign(program, later, "stranger"),
        { __error: "The update was signed with another key." },
      ],
    ];
    for (const [what, next, answer] of cases) {
      offer = next;
      const before = asked.length;
      // A fresh page checks at once, as at every start.
      await d.refresh();
      await waitFor(() => asked.slice(before).some((a) => a.path === "/desktop/latest.json"));
      const check = await d.run(
        `return await window.__ORVANET_IPC__.invoke("plugin:updater|check").catch((e) => ({ __error: String(e) }));`,
      );
      expect(check, what).toEqual(answer);
      expect(await notice(d), what).toBeNull();
      expect(
        asked.slice(start).filter((a) => a.path.startsWith("/packages/")),
        what,
      ).toEqual([]);
    }
  });
});
