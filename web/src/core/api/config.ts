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
  /**
   * Sends a body and reports each stretch of progress either way, so that a long upload is bounded by progress
   * rather than by its total time. Absent where the platform cannot report progress (then `fetch` sends it).
   */
  upload?: (url: string, init: BodySend, progress: () => void) => Promise<{ status: number; text: string }>;
}

export interface BodySend {
  method: string;
  headers: Record<string, string>;
  body?: BodyInit;
  signal: AbortSignal;
}

/** An upload through the platform's request object, which reports the bytes sent and received as they go. */
function requestObjectUpload(
  url: string,
  init: BodySend,
  progress: () => void,
): Promise<{ status: number; text: string }> {
  return new Promise((resolve, reject) => {
    const xhr = new XMLHttpRequest();
    xhr.open(init.method, url);
    for (const [name, value] of Object.entries(init.headers)) xhr.setRequestHeader(name, value);
    const abort = () => xhr.abort();
    if (init.signal.aborted) {
      reject(init.signal.reason);
      return;
    }
    init.signal.addEventListener("abort", abort, { once: true });
    xhr.upload.onprogress = progress;
    xhr.onprogress = progress;
    xhr.onload = () => {
      init.signal.removeEventListener("abort", abort);
      resolve({ status: xhr.status, text: xhr.responseText });
    };
    const failed = () => {
      init.signal.removeEventListener("abort", abort);
      reject(init.signal.aborted ? init.signal.reason : new TypeError("The upload did not reach the service."));
    };
    xhr.onerror = failed;
    xhr.onabort = failed;
    xhr.send((init.body ?? null) as XMLHttpRequestBodyInit | null);
  });
}

const defaultTransport: Transport = {
  fetch: (input, init) => globalThis.fetch(input, init),
  requestTimeoutMs: 30_000,
  uploadTimeoutMs: 120_000,
  ...(typeof XMLHttpRequest === "function" ? { upload: requestObjectUpload } : {}),
};

let transport: Transport = defaultTransport;

/** Tests swap the fetch or the bounds; call with nothing to restore. A swapped fetch carries uploads too. */
export function setTransport(next?: Partial<Transport>): void {
  transport = { ...defaultTransport, ...next };
  if (next?.fetch && !next.upload) delete transport.upload;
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
