// Starts the local service in this test process. Loaded by a computed path so that the web client's type check
// does not take in the service's Node sources.
import { afterAll, afterEach, beforeAll } from "vitest";
import { setRequestBase, setTransport } from "../../src/core/api";

export interface LoggedRequest {
  seq: number;
  method: string;
  path: string;
  query: string;
  headers: Record<string, string>;
  body: string;
  bytes: number;
  /** The scripted answer it got, when it got one. */
  scripted?: string;
}

export interface Seeded {
  companyId: string;
  people: { id: string; name: string; email: string; token: string }[];
  areas: { id: string; name: string }[];
}

export interface LocalService {
  url: string;
  seed(input: unknown): Seeded;
  script(method: string, path: string, answers: unknown[]): void;
  requests(): LoggedRequest[];
  clearRequests(): void;
  state: {
    sessions: Map<string, { revoked: boolean }>;
    codes: Map<string, { code: string; linkToken: string }>;
  };
  close(): Promise<void>;
}

const SERVICE_MODULE = new URL(["..", "..", "..", "e2e", "service", "server.ts"].join("/"), import.meta.url).pathname;

export async function startLocalService(): Promise<LocalService> {
  const mod = (await import(/* @vite-ignore */ SERVICE_MODULE)) as {
    startService: (o?: object) => Promise<LocalService>;
  };
  return mod.startService();
}

/**
 * The local service for a test file, started before its first test and closed after its last, with the client's
 * requests sent to it. After each test the client's base and transport are back to their defaults for this
 * service and the request log is empty. The handle stands for the service from the first test on.
 */
export function useLocalService<S extends LocalService = LocalService>(): S {
  let service: S | undefined;
  beforeAll(async () => {
    service = (await startLocalService()) as S;
    setRequestBase(service.url);
  });
  afterEach(() => {
    setRequestBase(service!.url);
    setTransport();
    service!.clearRequests();
  });
  afterAll(async () => {
    setRequestBase();
    setTransport();
    await service?.close();
  });
  return new Proxy({} as S, {
    get(_, key) {
      if (!service) throw new Error("The local service starts before the first test.");
      const value = Reflect.get(service, key, service);
      return typeof value === "function" ? value.bind(service) : value;
    },
  });
}

/** Waits, without a time bound of its own, for the service to have seen a request. */
export async function seen(service: LocalService, match: (r: LoggedRequest) => boolean): Promise<LoggedRequest> {
  for (;;) {
    const hit = service.requests().find(match);
    if (hit) return hit;
    await new Promise((resolve) => setTimeout(resolve, 5));
  }
}
