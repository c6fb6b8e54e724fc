// Where the service is and how this client names itself to it.
import { API_ORIGIN, CONNECTED_ONLY } from "../../build-config";
import { platform } from "../../shell/platform";

/** The service's origin, without a trailing "/"; also the root of the vault namespaces. */
export const apiBase: string = API_ORIGIN.replace(/\/+$/, "");

/** This build always works against the service. */
export const connectedOnly: boolean = CONNECTED_ONLY;

function detectClientName(): string {
  if (platform.isDesktop || platform.isMobileApp) return platform.name;
  try {
    if (typeof matchMedia === "function" && matchMedia("(pointer: coarse) and (max-width: 760px)").matches) {
      return "web_phone";
    }
  } catch {
    // No media queries: a plain browser on a desk.
  }
  return "web";
}

/** One word from a fixed list, never the user agent. */
export const clientName: string = detectClientName();

export interface Transport {
  fetch: typeof fetch;
  /** How long a JSON request may go unanswered (body included) before it counts as no answer. */
  requestTimeoutMs: number;
  /** The same bound for raw-body uploads, which carry whole files. */
  uploadTimeoutMs: number;
}

const defaultTransport: Transport = {
  fetch: (input, init) => globalThis.fetch(input, init),
  requestTimeoutMs: 30_000,
  uploadTimeoutMs: 120_000,
};

let transport: Transport = defaultTransport;

/** Tests swap the fetch or the bounds; call with nothing to restore. */
export function setTransport(next?: Partial<Transport>): void {
  transport = { ...defaultTransport, ...next };
}

export function currentTransport(): Transport {
  return transport;
}

let base = apiBase;

/** The origin requests go to; tests point it at a local service started on a free port. */
export function requestBase(): string {
  return base;
}

export function setRequestBase(next?: string): void {
  base = (next ?? apiBase).replace(/\/+$/, "");
}
