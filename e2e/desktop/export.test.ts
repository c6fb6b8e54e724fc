// The real program with the local service: an admin's export writes the company's records into
// Downloads/Orvanet through the shell's file-system commands and says so; a member is offered no export; an
// item's file is saved there under a name that shows as what it is.
import { existsSync, readdirSync, readFileSync, rmSync, statSync } from "node:fs";
import { homedir } from "node:os";
import { join } from "node:path";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import type { ServiceHandle } from "../service/server";
import type { Seeded } from "../service/seed";
import { ADA, acme, FINANCE, GENERAL } from "../acme";
import { Driver, quitSignedOut, seedSignIn, startLocalService, waitFor } from "./harness";

const API = "http://localhost:8080";
const SAVED = "Records saved in Downloads / Orvanet. Attachment file contents are not included.";

/** The user's Downloads folder as GLib finds it: user-dirs.dirs, else ~/Downloads. */
function downloadsFolder(): string {
  const home = process.env.HOME ?? homedir();
  const config = process.env.XDG_CONFIG_HOME ?? join(home, ".config");
  try {
    const line = readFileSync(join(config, "user-dirs.dirs"), "utf8")
      .split("\n")
      .find((l) => l.startsWith("XDG_DOWNLOAD_DIR="));
    if (line) return line.slice("XDG_DOWNLOAD_DIR=".length).replace(/^"|"$/g, "").replace("$HOME", home);
  } catch {
    // No user-dirs file: GLib falls back to ~/Downloads.
  }
  return join(home, "Downloads");
}

describe("exporting the company's records in the real program", () => {
  let service: ServiceHandle;
  let team: Seeded;
  let driver: Driver | undefined;
  const folder = join(downloadsFolder(), "Orvanet");
  const written: string[] = [];

  beforeAll(async () => {
    service = await startLocalService();
    team = service.seed(
      acme({ areas: [{ ...FINANCE, aliases: [] }, { name: "Travel", owners: [ADA.email] }, GENERAL] }),
    );
  }, 90_000);
  afterAll(async () => {
    await service?.close();
    for (const file of written) rmSync(file, { force: true });
  });
  afterEach(async () => {
    await quitSignedOut(driver, [API]);
    driver = undefined;
  });

  async function openAs(email: string): Promise<Driver> {
    const person = team.people.find((p) => p.email === email)!;
    const d = await Driver.launch([], { ORVANET_PERF: undefined });
    driver = d;
    await seedSignIn(d, { api: API, companyId: team.companyId, person, record: { timezone: "Europe/Stockholm" } });
    await waitFor(
      () =>
        d.run<boolean>(
          `return [...document.querySelectorAll('[role="tab"]')].some((t) => t.textContent === "My queue");`,
        ),
      30_000,
    );
    // Settings (Ctrl or Cmd with ","; the web view names itself a Mac), then its Company section.
    await d.run(
      `window.dispatchEvent(new KeyboardEvent("keydown", { key: ",", ctrlKey: true, metaKey: true, bubbles: true }));`,
    );
    await waitFor(
      () =>
        d.run<boolean>(
          `return [...document.querySelectorAll('[role="dialog"] [role="tab"]')].some((t) => t.textContent === "Company");`,
        ),
      15_000,
    );
    await d.run(`
      const tab = [...document.querySelectorAll('[role="dialog"] [role="tab"]')].find((t) => t.textContent === "Company");
      tab.dispatchEvent(new PointerEvent("pointerdown", { bubbles: true, button: 0 }));
      tab.dispatchEvent(new MouseEvent("mousedown", { bubbles: true, button: 0 }));
      tab.click();
      tab.focus();`);
    await waitFor(
      () =>
        d.run<boolean>(
          `return (document.querySelector('[role="dialog"] [role="tabpanel"]:not([hidden])')?.textContent ?? "").includes("Acme");`,
        ),
      15_000,
    ).catch(async (error: unknown) => {
      console.log(
        await d.run<string>(
          `return [...document.querySelectorAll('[role="dialog"] [role="tab"]')].map((t) => t.textContent + ":" + t.getAttribute("aria-selected")).join(" ") + " | " + (document.querySelector('[role="dialog"]')?.textContent ?? "").slice(0, 400);`,
        ),
      );
      throw error;
    });
    return d;
  }

  const exports = () =>
    existsSync(folder)
      ? readdirSync(folder).filter((f) => /^export_[0-9A-HJKMNP-TV-Z]{26}-orvanet-company\.json$/.test(f))
      : [];

  it("writes Downloads/Orvanet/export_<id>-orvanet-company.json with the company's subjects and shows the notice", async () => {
    const before = new Set(exports());
    const started = Date.now();
    const d = await openAs("ada@acme.test");
    await waitFor(
      () =>
        d.run<boolean>(
          `return [...document.querySelectorAll("button")].some((b) => b.textContent.trim() === "Export company records");`,
        ),
      15_000,
    );
    await d.run(
      `[...document.querySelectorAll("button")].find((b) => b.textContent.trim() === "Export company records").click();`,
    );
    await waitFor(() => d.run<boolean>(`return document.body.textContent.includes(arguments[0]);`, SAVED), 30_000);
    const made = exports().filter((f) => !before.has(f));
    expect(made).toHaveLength(1);
    const file = join(folder, made[0]!);
    written.push(file);
    expect(statSync(file).mtimeMs).toBeGreaterThanOrEqual(started - 1000);
    const data = JSON.parse(readFileSync(file, "utf8")) as { areas: { name: string }[]; company: { name: string } };
    expect(data.company.name).toBe("Acme");
    expect(data.areas.map((a) => a.name)).toEqual(["Finance", "Travel", "General"]);
  });

  it("saves an item's file under its name without bidirectional, zero-width or control characters", async () => {
    const ada = team.people.find((p) => p.email === "ada@acme.test")!;
    const bo = team.people.find((p) => p.email === "bo@acme.test")!;
    const headers = { authorization: `Bearer ${bo.token}` };
    const sent = await fetch(`${service.url}/items`, {
      method: "POST",
      headers: { ...headers, "content-type": "application/json" },
      body: JSON.stringify({
        id: "i_0123456789ABCDEFGHJKMNPQRT",
        body: "Travel receipts for March",
        urgent: false,
        clarifyingAreaId: null,
      }),
    });
    const itemId = ((await sent.json()) as { item: { id: string } }).item.id;
    // Shown right to left from U+202E on, it reads "receipt_exe.pdf" in a file manager.
    const served = "\u200Breceipt\u0007\u202Efdp.exe";
    const upload = await fetch(`${service.url}/attachments`, {
      method: "POST",
      headers: {
        ...headers,
        "content-type": "application/octet-stream",
        "x-item-id": itemId,
        "x-filename": encodeURIComponent(served),
      },
      body: "file bytes",
    });
    expect(upload.status).toBe(200);

    const before = new Set(existsSync(folder) ? readdirSync(folder) : []);
    const d = await Driver.launch([], { ORVANET_PERF: undefined });
    driver = d;
    await seedSignIn(d, { api: API, companyId: team.companyId, person: ada, record: { timezone: "Europe/Stockholm" } });
    await waitFor(
      () =>
        d.run<boolean>(
          `return [...document.querySelectorAll('[role="tab"]')].some((t) => t.textContent === "My queue");`,
        ),
      30_000,
    );
    await d.run(`location.assign("/?open=" + arguments[0]);`, itemId);
    const button = `[...document.querySelectorAll("button")].find((b) => b.getAttribute("aria-label") === "Download " + arguments[0])`;
    await waitFor(() => d.run<boolean>(`return ${button} !== undefined;`, served), 30_000);
    await d.run(`${button}.click();`, served);
    await waitFor(
      () => d.run<boolean>(`return document.body.textContent.includes("Saved in Downloads / Orvanet.");`),
      30_000,
    );

    const made = readdirSync(folder).filter((f) => !before.has(f));
    written.push(...made.map((f) => join(folder, f)));
    expect(made).toHaveLength(1);
    expect(made[0]).toMatch(/^file_[0-9A-HJKMNP-TV-Z]{26}-receipt_fdp\.exe$/);
    expect(readFileSync(join(folder, made[0]!), "utf8")).toBe("file bytes");
  });

  it("offers a member no export", async () => {
    const d = await openAs("bo@acme.test");
    await new Promise((r) => setTimeout(r, 1000));
    expect(
      await d.run<boolean>(
        `return [...document.querySelectorAll("button")].some((b) => b.textContent.trim() === "Export company records");`,
      ),
    ).toBe(false);
  });
});
