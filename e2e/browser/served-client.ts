// The built web client served as the desktop shell serves it: every HTML document gets the configured content
// security policy as a header, plus the hashes of its inline scripts and a fresh style nonce written over the
// placeholder; paths of the app without a file extension get the document.
import { createHash, randomBytes } from "node:crypto";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer, type Server } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, normalize, resolve } from "node:path";
import { build } from "vite";

const WEB = resolve(__dirname, "../../web");
const APP_CONFIG = resolve(__dirname, "../../desktop/config/app.json");
export const STYLE_NONCE_PLACEHOLDER = "__ORVANET_STYLE_NONCE__";

const MIME: Record<string, string> = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".png": "image/png",
  ".ico": "image/x-icon",
  ".json": "application/json",
  ".svg": "image/svg+xml",
};

// The deployment host names of the configuration, as a build fills them in.
const HOSTS: Record<string, string> = {
  webDomain: "orvanet.com",
  apiHost: "api.orvanet.com",
  previewApiHost: "preview-api.orvanet.com",
  appHost: "app.orvanet.com",
};

export function configuredPolicy(): string {
  const config = JSON.parse(readFileSync(APP_CONFIG, "utf8")) as { csp: string[] };
  return config.csp.map((d) => d.replace(/\{(\w+)\}/g, (_, name: string) => HOSTS[name] ?? name)).join("; ");
}

/** "sha256-<base64>" of every script element without a src attribute, as the shell computes them. */
export function inlineScriptHashes(html: string): string[] {
  const lower = html.toLowerCase();
  const hashes: string[] = [];
  let at = 0;
  for (;;) {
    at = lower.indexOf("<script", at);
    if (at < 0) break;
    const tagEnd = lower.indexOf(">", at);
    const close = tagEnd < 0 ? -1 : lower.indexOf("</script", tagEnd);
    if (close < 0) break;
    const tag = lower.slice(at, tagEnd);
    if (!/[ \t\n]src=/.test(tag)) {
      hashes.push(
        "sha256-" +
          createHash("sha256")
            .update(html.slice(tagEnd + 1, close), "utf8")
            .digest("base64"),
      );
    }
    at = close + 8;
  }
  return hashes;
}

export function documentPolicy(base: string, hashes: string[], nonce: string): string {
  return base
    .split(";")
    .map((d) => d.trim())
    .filter((d) => d !== "")
    .map((d) => {
      let directive = d;
      if (d.startsWith("default-src")) for (const h of hashes) directive += ` '${h}'`;
      if (d.startsWith("style-src") && nonce) directive += ` 'nonce-${nonce}'`;
      return directive;
    })
    .join("; ");
}

export interface ServedClient {
  origin: string;
  /** The built files' folder. */
  dist: string;
  /** How many times the document was served. */
  documents(): number;
  /** Paths (matched against the request path) that answer 404 from now on. */
  missing: RegExp[];
  close(): Promise<void>;
}

const APP_ENTRY = 'src="/src/main.tsx"';

/** Builds the client into a folder of its own, so that a build running elsewhere is never disturbed. With `entry`,
 * the client's own document (theme script, style element with its nonce) runs that module instead of the
 * application. */
export async function buildClient(entry?: string): Promise<string> {
  const dist = mkdtempSync(join(tmpdir(), "orvanet-web-"));
  const options = { configFile: join(WEB, "vite.config.ts"), logLevel: "silent" as const };
  if (!entry) {
    await build({ ...options, root: WEB, build: { outDir: dist, emptyOutDir: true } });
    return dist;
  }
  const html = readFileSync(join(WEB, "index.html"), "utf8");
  if (!html.includes(APP_ENTRY)) throw new Error("The client's document no longer names its entry as expected.");
  const root = mkdtempSync(join(tmpdir(), "orvanet-page-src-"));
  writeFileSync(join(root, "index.html"), html.replace(APP_ENTRY, 'src="/page.tsx"'));
  writeFileSync(join(root, "page.tsx"), `import ${JSON.stringify(entry)};\n`);
  try {
    await build({ ...options, root, publicDir: join(WEB, "public"), build: { outDir: dist, emptyOutDir: true } });
  } finally {
    rmSync(root, { recursive: true, force: true });
  }
  return dist;
}

/** `port` 0 takes any free port; a test that talks to the local service uses one of the origins it allows. */
export async function serveClient(dist: string, port = 0): Promise<ServedClient> {
  const base = configuredPolicy();
  const missing: RegExp[] = [];
  let documents = 0;
  const server: Server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url ?? "/", "http://x").pathname);
    if (missing.some((pattern) => pattern.test(path))) {
      res.writeHead(404, { "content-type": "text/plain" }).end("Not found");
      return;
    }
    let file = normalize(join(dist, path));
    if (!file.startsWith(dist)) {
      res.writeHead(404).end();
      return;
    }
    if (path === "/" || (!extname(path) && !existsSync(file))) file = join(dist, "index.html");
    if (!existsSync(file) || !extname(file)) {
      res.writeHead(404, { "content-type": "text/plain" }).end("Not found");
      return;
    }
    const type = MIME[extname(file)] ?? "application/octet-stream";
    const headers: Record<string, string> = { "content-type": type, "cache-control": "no-cache" };
    let body: Buffer | string = readFileSync(file);
    if (type.startsWith("text/html")) {
      documents += 1;
      const nonce = randomBytes(16).toString("base64");
      const html = body.toString("utf8");
      const hashes = inlineScriptHashes(html);
      body = html.split(STYLE_NONCE_PLACEHOLDER).join(nonce);
      headers["content-security-policy"] = documentPolicy(base, hashes, nonce);
    }
    res.writeHead(200, headers).end(body);
  });
  await new Promise<void>((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => {
      server.off("error", reject);
      resolve();
    });
  });
  const origin = `http://127.0.0.1:${(server.address() as { port: number }).port}`;
  return {
    origin,
    dist,
    documents: () => documents,
    missing,
    close: () =>
      new Promise<void>((r) => {
        server.closeAllConnections();
        server.close(() => r());
      }),
  };
}

export function removeBuild(dist: string): void {
  rmSync(dist, { recursive: true, force: true });
}
