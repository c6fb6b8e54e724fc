// The real program at the edges of a desktop session: a log-out's SIGTERM right after an action, and a data folder
// on a disk without hard links.
import { execFileSync, spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import type { ServiceHandle } from "../service/server";
import type { Seeded } from "../service/seed";
import { acme } from "../acme";
import { clientId } from "../service/testkit";
import { Driver, quitSignedOut, seedSignIn, startLocalService, waitFor, workspaceNamespace } from "./harness";

const API = "http://localhost:8080";
const TEXT = "Please renew the office lease before Friday";

const has = (tool: string) => spawnSync("which", [tool]).status === 0;
const exfatTools = ["mkfs.exfat", "mount.exfat-fuse", "losetup"].every(has) && process.getuid?.() === 0;

const record = (cursor: number) =>
  JSON.stringify({
    version: 1,
    apiOrigin: API,
    savedAt: new Date().toISOString(),
    meId: "p_1",
    companyName: "Acme",
    seenFirstRun: true,
    cursor,
    people: [],
    areas: [],
    items: [],
    events: [],
    pending: [],
    routingLearning: [],
  });

describe("the end of a desktop session", () => {
  let service: ServiceHandle;
  let team: Seeded;
  let driver: Driver | undefined;
  let namespaces: string[] = [];

  beforeAll(async () => {
    service = await startLocalService();
    team = service.seed(acme());
  }, 90_000);
  afterAll(async () => {
    await service?.close();
  });
  afterEach(async () => {
    await service.outage(null);
    await quitSignedOut(driver, [API, ...namespaces]);
    driver = undefined;
    namespaces = [];
  });

  it("a Done pressed 150 ms before a SIGTERM, with the service refusing, is kept and goes out later", async () => {
    const ada = team.people.find((p) => p.email === "ada@acme.test")!;
    const bo = team.people.find((p) => p.email === "bo@acme.test")!;
    const general = team.areas.find((a) => a.name === "General")!.id;
    const made = await fetch(`${service.url}/items`, {
      method: "POST",
      headers: { "content-type": "application/json", authorization: `Bearer ${bo.token}` },
      body: JSON.stringify({
        id: clientId("i"),
        body: TEXT,
        visibility: "public",
        urgent: false,
        clarifyingAreaId: general,
      }),
    });
    const { item } = (await made.json()) as { item: { id: string } };

    const temp = mkdtempSync(join(tmpdir(), "orvanet-temp-"));
    // The tray keeps its icon folder in the runtime folder.
    const env = { ORVANET_PERF: undefined, TMPDIR: temp, XDG_RUNTIME_DIR: temp };
    driver = await Driver.launch([], env);
    const d = driver;
    const namespace = await seedSignIn(d, { api: API, companyId: team.companyId, person: ada });
    const doneButton = `const card = [...document.querySelectorAll("article")].find((a) => a.textContent.includes(arguments[0]));
      return card ? [...card.querySelectorAll("button")].find((b) => b.textContent.trim() === "Done") ?? null : null;`;
    await waitFor(() => d.run<boolean>(`return (() => { ${doneButton} })() !== null;`, TEXT), 30_000);
    const trayFolders = () => readdirSync(temp).filter((n) => n.startsWith("orvanet-tray-"));
    expect(trayFolders()).toHaveLength(1);

    await service.outage("refuse");
    await d.run(`(() => { ${doneButton} })().click();`, TEXT);
    await new Promise((r) => setTimeout(r, 150));
    expect(await d.signal("SIGTERM")).toBe(true);
    await d.quit();

    // The next start finds the done saved, and sends it once the service is back.
    driver = await Driver.launch([], env);
    const again = driver;
    await waitFor(() => again.run<boolean>(`return typeof window.__ORVANET_IPC__ !== "undefined";`), 40_000);
    const saved = await again.run<{ value: string | null }>(
      `return await window.__ORVANET_IPC__.invoke("secure_store_read", { namespace: arguments[0] });`,
      namespace,
    );
    const pending = (JSON.parse(saved.value!) as { pending: { kind: string; itemId: string }[] }).pending;
    expect(pending.map((op) => [op.kind, op.itemId])).toContainEqual(["done", item.id]);
    // The ended program took its tray folder with it; the running one has its own.
    expect(trayFolders()).toHaveLength(1);
    await service.outage(null);
    await waitFor(() => service.state.items.get(item.id)?.state === "done", 40_000);
    rmSync(temp, { recursive: true, force: true });
  });

  it.skipIf(!exfatTools)(
    "keeps every save and its backup on an exFAT data folder, which has no hard links",
    async () => {
      const root = mkdtempSync(join(tmpdir(), "orvanet-exfat-"));
      const image = join(root, "disk.img");
      const mount = join(root, "data");
      mkdirSync(mount);
      execFileSync("truncate", ["-s", "64M", image]);
      execFileSync("mkfs.exfat", [image], { stdio: "ignore" });
      const device = execFileSync("losetup", ["-f", "--show", image], { encoding: "utf8" }).trim();
      try {
        execFileSync("mount.exfat-fuse", [device, mount], { stdio: "ignore" });
        try {
          driver = await Driver.launch([], { ORVANET_PERF: undefined, XDG_DATA_HOME: mount });
          const d = driver;
          await waitFor(
            () =>
              d.run<boolean>(
                `return typeof window.__ORVANET_IPC__ !== "undefined" && document.readyState === "complete";`,
              ),
            40_000,
          );
          const namespace = workspaceNamespace(API, "c_exfat", "p_1");
          namespaces.push(namespace);
          const answers = await d.run<(string | null)[]>(
            `const out = [];
           for (const value of arguments[1])
             out.push(await window.__ORVANET_IPC__.invoke("secure_store_write", { namespace: arguments[0], value })
               .then(() => null, (e) => String(e)));
           return out;`,
            namespace,
            [record(1), record(2), record(3)],
          );
          expect(answers).toEqual([null, null, null]);
          const read = await d.run<{ value: string | null; recovered: boolean }>(
            `return await window.__ORVANET_IPC__.invoke("secure_store_read", { namespace: arguments[0] });`,
            namespace,
          );
          expect(read.recovered).toBe(false);
          expect(JSON.parse(read.value!).cursor).toBe(3);
          const secure = readdirSync(mount, { recursive: true, encoding: "utf8" }).find((p) => p.endsWith("/secure"));
          // The page keeps a folder of its own there too; ours holds the store and its backup, and no leftovers.
          const folders = readdirSync(join(mount, secure!)).map((f) => readdirSync(join(mount, secure!, f)).sort());
          expect(folders).toContainEqual(["store.backup.enc", "store.enc"]);
          await quitSignedOut(driver, namespaces);
          driver = undefined;
        } finally {
          if (spawnSync("umount", [mount]).status !== 0) spawnSync("umount", ["-l", mount]);
        }
      } finally {
        spawnSync("losetup", ["-d", device]);
        if (readdirSync(mount).length === 0) rmSync(root, { recursive: true, force: true });
      }
    },
  );
});
