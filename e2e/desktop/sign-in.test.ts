// Getting in in the real program: with an empty keyring the sign-in screen shows; the demo e-mail and the code
// the local service issued go through "Opening your company" to the company, and the keyring holds the session.
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { onServicePort } from "../service/port";
import { startService, type ServiceHandle } from "../service/main";
import { Driver, waitFor } from "./harness";

// The service origin a development build points at.
const API = "http://localhost:8080";
const ENTRIES = [API, `${API}#sign-ins-v1`, `${API}#desktop-sign-in-v1`];

// Types into a field the way a person does, so React sees the change.
const TYPE = `
  const field = document.querySelector(arguments[0]);
  Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(field, arguments[1]);
  field.dispatchEvent(new Event("input", { bubbles: true }));`;
const PRESS = `
  const button = [...document.querySelectorAll("button")].find((b) => b.textContent.trim() === arguments[0]);
  // A disabled button (the page still checking the service, or busy) takes no click: wait for it.
  if (!button || button.disabled) return false;
  button.click();
  return true;`;
const HEADING = `return document.querySelector("main h1")?.textContent ?? null;`;

// Waits for the page's heading, naming it when it never comes.
async function heading(d: Driver, text: string, timeoutMs = 30_000): Promise<void> {
  try {
    await waitFor(async () => ((await d.run<string | null>(HEADING)) === text ? true : undefined), timeoutMs);
  } catch {
    throw new Error(`"${text}" never showed; the page shows "${await d.run<string | null>(HEADING)}"`);
  }
}

describe("getting in, in the real program", () => {
  let service: ServiceHandle | undefined;
  let driver: Driver | undefined;
  beforeAll(async () => {
    service = await onServicePort(() => startService({ port: 8080, host: "127.0.0.1", demo: true }), 60);
  }, 90_000);
  afterAll(async () => {
    await service?.close();
  });
  afterEach(async () => {
    if (driver) {
      // Later tests start signed out.
      await driver
        .run(
          `for (const namespace of arguments[0]) await window.__ORVANET_IPC__.invoke("secure_session_delete", { namespace });`,
          ENTRIES,
        )
        .catch(() => {});
      await driver.quit();
    }
    driver = undefined;
  });

  it("signs in with the demo e-mail and code through the screens, and keeps the session in the keyring", async () => {
    const svc = service!;
    expect(svc.demo, "the local service's demo sign-in").toBeDefined();
    const demo = svc.demo!;
    driver = await Driver.launch([], { ORVANET_PERF: undefined });
    const d = driver;
    await d.run(
      `for (const namespace of arguments[0]) await window.__ORVANET_IPC__.invoke("secure_session_delete", { namespace });`,
      ENTRIES,
    );
    await d.refresh();
    await heading(d, "Sign in to Orvanet");

    svc.clearRequests();
    await d.run(TYPE, 'input[type="email"]', demo.email);
    // The e-mail form comes once the service has said it offers codes, a moment after the heading.
    await waitFor(() => d.run<boolean>(PRESS, "Email me a code"));
    await heading(d, "Check your email");
    const link = svc.requests().find((r) => r.path === "/auth/link")!;
    expect(JSON.parse(link.body)).toMatchObject({
      email: demo.email,
      desktop: { challenge: expect.stringMatching(/^[A-Za-z0-9_-]{43}$/) },
    });

    // The first pulls fail, so the company is seen opening.
    svc.script("GET", "/sync", [{ status: 503 }, { status: 503 }, { status: 503 }]);
    await d.run(TYPE, 'input[autocomplete="one-time-code"]', demo.code);
    await waitFor(() => d.run<boolean>(PRESS, "Sign in"));
    await heading(d, "Opening your company");
    const stored = await waitFor(
      async () =>
        (await d.run<string | null>(
          `return await window.__ORVANET_IPC__.invoke("secure_session_read", { namespace: arguments[0] });`,
          API,
        )) ?? undefined,
    );
    expect(JSON.parse(stored)).toMatchObject({ companyId: demo.seeded.companyId });

    // Never introduced on this device: the introduction, then the company's frame with its work.
    await heading(d, "Welcome to Orvanet Demo", 60_000);
    for (const label of ["Next", "Next", "Start working"]) {
      await waitFor(() => d.run<boolean>(PRESS, label));
    }
    await waitFor(() => d.run<boolean>(`return document.querySelector('.frame') !== null;`), 30_000);
  });
});
