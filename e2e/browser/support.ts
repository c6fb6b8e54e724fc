// What the browser suites share: Chromium and its flags, the built client on the preview port, the local service on
// its development port with a seeded team, and a page that opens already signed in.
import { chromium, type Browser, type BrowserContext, type BrowserContextOptions, type Page } from "playwright-core";
import { afterAll, afterEach, beforeAll, beforeEach } from "vitest";
import { startService, type ServiceHandle } from "../service/server";
import type { Seeded, SeedInput } from "../service/seed";
import { onServicePort } from "../service/port";
import { buildClient, removeBuild, serveClient, type ServedClient } from "./served-client";
import { CHROMIUM } from "./stage";

export { CHROMIUM };
export const FLAGS = [
  "--headless",
  "--no-sandbox",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];
export const API = "http://localhost:8080";

export const workspace = (companyId: string, personId: string) =>
  `orvanet-workspace-v1:${JSON.stringify([API, companyId, personId])}`;

// A record that has seen the introduction, so the frame shows at once.
export function freshRecord(personId: string, savedAt: string, timezone: string): string {
  return JSON.stringify({
    version: 1,
    apiOrigin: API,
    savedAt,
    meId: personId,
    companyName: "Acme",
    seenFirstRun: true,
    timezone,
    cursor: 0,
    people: [],
    areas: [],
    items: [],
    events: [],
    pending: [],
    routingLearning: [],
  });
}

// Node keeps a connection to the previous test's service alive; once that service has closed it, a request can
// meet the closed socket. Such a request reached nothing, so it is sent once more.
export async function fetchFresh(input: string, init?: RequestInit): Promise<Response> {
  try {
    return await fetch(input, init);
  } catch (error) {
    if ((error as { cause?: { code?: string } }).cause?.code !== "UND_ERR_SOCKET") throw error;
    return fetch(input, init);
  }
}

// The client is built for the service's development origin; another suite may hold that port for a while.
export { onServicePort };

export interface Chromium {
  readonly browser: Browser;
  /** A browser context closed after the test. */
  newContext(options?: BrowserContextOptions): Promise<BrowserContext>;
}

/** Chromium for the whole suite, and browser contexts that close after each test. */
export function useChromium(): Chromium {
  let browser: Browser | undefined;
  const contexts: BrowserContext[] = [];
  beforeAll(async () => {
    browser = await chromium.launch({ executablePath: CHROMIUM, args: FLAGS });
  });
  afterEach(async () => {
    for (const context of contexts.splice(0)) await context.close();
  });
  afterAll(async () => {
    await browser?.close();
  });
  return {
    get browser() {
      return browser!;
    },
    async newContext(options?: BrowserContextOptions) {
      const context = await browser!.newContext(options);
      contexts.push(context);
      return context;
    },
  };
}

export interface BrowserSuiteOptions {
  /** The team the service holds at the start of every test. Without one no service runs: the suite answers the
   * page's requests itself, and the client is served on a port of its own. */
  seed?: SeedInput;
  /** A module the client's document runs in place of the application (a test's or a benchmark's page). */
  entry?: string;
  /** Where the service's clock starts for every test (it then runs); the real clock when left out. */
  start?: number;
  /** How many times a taken preview or service port is waited for, a second each. */
  portAttempts?: number;
  /** The same for the preview port alone, when it is waited for longer. */
  previewPortAttempts?: number;
}

export interface BrowserSuite {
  readonly client: ServedClient;
  readonly browser: Browser;
  readonly service: ServiceHandle;
  readonly team: Seeded;
  /** The test's clock: the service's, and what a page's clock is set to. */
  now(): number;
  /** A browser context closed after the test. */
  newContext(options?: BrowserContextOptions): Promise<BrowserContext>;
  who(email: string): Seeded["people"][number];
}

/** The built client and Chromium for the whole suite. With `seed`, the client is on the preview port (the service
 * grants it CORS) and each test gets a fresh service on the development port holding that team. */
export function useBrowserSuite(options: BrowserSuiteOptions = {}): BrowserSuite {
  let client: ServedClient | undefined;
  let service: ServiceHandle | undefined;
  let team: Seeded | undefined;
  let offset = 0;
  const attempts = options.portAttempts ?? 100;
  const seed = options.seed;

  beforeAll(async () => {
    const dist = await buildClient(options.entry);
    client = seed
      ? await onServicePort(() => serveClient(dist, 4173), options.previewPortAttempts ?? attempts)
      : await serveClient(dist);
  });
  afterAll(async () => {
    await client?.close();
    if (client) removeBuild(client.dist);
  });
  beforeEach(async () => {
    if (!seed) return;
    const start = options.start;
    if (start === undefined) {
      service = await onServicePort(() => startService({ port: 8080, host: "127.0.0.1" }), attempts);
    } else {
      offset = Date.now() - start;
      service = await onServicePort(
        () => startService({ port: 8080, host: "127.0.0.1", now: () => Date.now() - offset }),
        attempts,
      );
    }
    team = service.seed(seed);
  });
  afterEach(async () => {
    await service?.close();
  });
  // Registered after the hooks above, so that Chromium starts after the build and its contexts close before the
  // service does.
  const chrome = useChromium();

  return {
    get client() {
      return client!;
    },
    get browser() {
      return chrome.browser;
    },
    get service() {
      return service!;
    },
    get team() {
      return team!;
    },
    now: () => Date.now() - offset,
    newContext: (contextOptions?: BrowserContextOptions) => chrome.newContext(contextOptions),
    who: (email: string) => team!.people.find((p) => p.email === email)!,
  };
}

export interface Session {
  token: string;
  companyId: string;
  personId: string;
  expiresAt: string;
}

/** Seeds the page's first load (not its reloads) with this session and workspace record; the test bridge must be
 * injected first. */
export async function seedSignIn(page: Page, session: Session, record: string): Promise<void> {
  await page.addInitScript(
    ({ api, session, namespace, record }) => {
      if (sessionStorage.getItem("__seeded") !== null) return;
      sessionStorage.setItem("__seeded", "1");
      const test = (
        window as unknown as {
          __ORVANET_TEST__: { setSession(n: string, v: string): void; setStore(n: string, v: string): void };
        }
      ).__ORVANET_TEST__;
      test.setSession(api, JSON.stringify(session));
      test.setStore(namespace, record);
    },
    { api: API, session, namespace: workspace(session.companyId, session.personId), record },
  );
}

export interface LostAnswers {
  /** The requests whose answers were lost so far. */
  readonly lost: number;
  /** The failures the page itself saw for those requests (the browser's own error texts). */
  readonly failures: string[];
}

/**
 * Loses the answers to the next `count` requests of the page to `path` after the service took them, cut from the
 * page's side: the test hands each request to the service itself, so the browser cannot quietly send it again on
 * a reset connection, and then fails the page's request as a reset connection. Later requests go through.
 */
export async function loseAnswers(page: Page, path: string, count = 1): Promise<LostAnswers> {
  const state = { lost: 0, failures: [] as string[] };
  page.on("requestfailed", (request) => {
    if (new URL(request.url()).pathname === path) state.failures.push(request.failure()?.errorText ?? "");
  });
  await page.route(`${API}${path}`, async (route) => {
    if (route.request().method() === "OPTIONS" || state.lost >= count) return route.continue();
    state.lost++;
    await route.fetch();
    await route.abort("connectionreset");
  });
  return state;
}
