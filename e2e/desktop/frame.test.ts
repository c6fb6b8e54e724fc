// The frame in the real program's web view: a place hidden for another keeps its boxes but stays out of sight
// and out of reach of focus, as the engine's own hiding did.
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import type { ServiceHandle } from "../service/server";
import type { Seeded } from "../service/seed";
import { ADA, acme, CY, GENERAL } from "../acme";
import { Driver, quitSignedOut, seedSignIn, startLocalService, waitFor } from "./harness";

const API = "http://localhost:8080";
const TEXT = "Order more printer paper for the office";

describe("the frame in the real program", () => {
  let service: ServiceHandle;
  let team: Seeded;
  let driver: Driver | undefined;

  beforeAll(async () => {
    service = await startLocalService();
    team = service.seed(acme({ people: [ADA, CY], areas: [GENERAL] }));
    const cy = team.people.find((p) => p.email === CY.email)!;
    const sent = await fetch(`${service.url}/items`, {
      method: "POST",
      headers: { "content-type": "application/json", authorization: `Bearer ${cy.token}` },
      body: JSON.stringify({ id: "i_0123456789ABCDEFGHJKMNPQRS", body: TEXT, urgent: false, clarifyingAreaId: null }),
    });
    expect(sent.status).toBe(200);
  }, 90_000);
  afterAll(async () => {
    await service?.close();
  });
  afterEach(async () => {
    await quitSignedOut(driver, [API]);
    driver = undefined;
  });

  it("keeps a hidden place out of sight and focus, and shows it as it was", async () => {
    const ada = team.people.find((p) => p.email === "ada@acme.test")!;
    driver = await Driver.launch([], { ORVANET_PERF: undefined });
    const d = driver;
    await seedSignIn(d, { api: API, companyId: team.companyId, person: ada, record: { timezone: "Europe/Stockholm" } });
    await waitFor(() => d.run<boolean>(`return document.body.textContent.includes(arguments[0]);`, TEXT), 30_000);
    const choose = (name: string) =>
      d.run<boolean>(
        `const b = [...document.querySelectorAll('nav[aria-label="Places"] button')].find((b) => b.textContent.startsWith(arguments[0]));
         b?.click();
         return b !== undefined;`,
        name,
      );
    expect(await choose("Subjects")).toBe(true);
    await waitFor(() => d.run<boolean>(`return document.querySelector("[data-place]")?.dataset.place === "subjects";`));
    const hidden = await d.run<{ visible: boolean; focusable: boolean }>(`
      await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
      const half = document.querySelector('.frame-workspace__half[hidden]');
      const target = [...half.querySelectorAll("button")].find((b) => !b.disabled);
      // Whatever could take focus inside it refuses it while it is hidden.
      let focusable = false;
      for (const el of half.querySelectorAll("button, a[href], input, textarea, select, [tabindex]")) {
        el.focus();
        if (document.activeElement === el) focusable = true;
      }
      return { visible: target.checkVisibility ? target.checkVisibility() : target.getClientRects().length > 0, focusable };
    `);
    expect(hidden).toEqual({ visible: false, focusable: false });
    expect(await choose("My queue")).toBe(true);
    await waitFor(() => d.run<boolean>(`return document.querySelector("[data-place]")?.dataset.place === "queue";`));
    const shown = await d.run<boolean>(
      `
      const card = [...document.querySelectorAll(".frame-workspace__half:not([hidden]) *")].find((e) => e.children.length === 0 && e.textContent.includes(arguments[0]));
      return card !== undefined && card.getClientRects().length > 0;`,
      TEXT,
    );
    expect(shown).toBe(true);
  });
});
