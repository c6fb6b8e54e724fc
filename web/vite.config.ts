import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { defineConfig, type Plugin } from "vite";
import react from "@vitejs/plugin-react";

const env = process.env;
const flag = (v: string | undefined, fallback: boolean) => (v === undefined ? fallback : v === "1" || v === "true");
const webDomain = env.ORVANET_WEB_DOMAIN || "orvanet.com";
// The shell's configured signing key, the same one its own build takes; release builds pass their own.
const shellConfig = JSON.parse(readFileSync(new URL("../desktop/config/app.json", import.meta.url), "utf8")) as {
  updater: { pubkey: string };
};
const DEV_UPDATE_PUBKEY = shellConfig.updater.pubkey;

// The parts the first screen past the boot mark needs: the application and every part it imports (the sign-in
// flows the boot renders among them). The document names them as module preloads, so they arrive and compile
// while the boot runs and the session opens, instead of being asked for only once the boot has started. The
// frame's part is not among them: the application imports it only once someone is signed in.
const FIRST_SCREEN = ["src/app/App.tsx"];
// The document's entry part, as the build names it (after index.html).
const ENTRY_CHUNK = /(^|\/)assets\/index-[^/]*\.js$/;
const APP_DOCUMENT = fileURLToPath(new URL("./index.html", import.meta.url));

function firstScreenPreloads(): Plugin {
  return {
    name: "orvanet-first-screen-preloads",
    apply: "build",
    transformIndexHtml: {
      order: "post",
      handler(_html, ctx) {
        const bundle = ctx.bundle;
        // Another page built with this configuration (a benchmark's, a test's) has no first screen to preload.
        if (!bundle || resolve(ctx.filename) !== APP_DOCUMENT) return [];
        const chunks = Object.values(bundle).filter((c) => c.type === "chunk");
        const byFile = new Map(chunks.map((c) => [c.fileName, c]));
        const files: string[] = [];
        const add = (file: string) => {
          const chunk = byFile.get(file);
          if (!chunk || chunk.isEntry || files.includes(file)) return;
          files.push(file);
          chunk.imports.forEach(add);
        };
        for (const source of FIRST_SCREEN) {
          const chunk = chunks.find((c) => c.facadeModuleId?.replace(/\\/g, "/").endsWith(`/web/${source}`));
          if (!chunk) throw new Error(`No part of the build starts at ${source}.`);
          add(chunk.fileName);
        }
        return files.map((file) => ({
          tag: "link",
          attrs: { rel: "modulepreload", crossorigin: true, href: `/${file}` },
          injectTo: "head" as const,
        }));
      },
    },
  };
}

// Build constants; a development build points the client at the local service.
export default defineConfig({
  plugins: [react(), firstScreenPreloads()],
  define: {
    __ORVANET_API_ORIGIN__: JSON.stringify(env.ORVANET_API_ORIGIN ?? "http://localhost:8080"),
    __ORVANET_CONNECTED_ONLY__: JSON.stringify(flag(env.ORVANET_CONNECTED_ONLY, true)),
    __ORVANET_UPDATES__: JSON.stringify(flag(env.ORVANET_UPDATES, true)),
    __ORVANET_TALKS__: JSON.stringify(flag(env.ORVANET_TALKS, true)),
    __ORVANET_PRESENCE__: JSON.stringify(flag(env.ORVANET_PRESENCE, true)),
    __ORVANET_WEB_DOMAIN__: JSON.stringify(webDomain),
    __ORVANET_UPDATE_FEED__: JSON.stringify(env.ORVANET_UPDATE_FEED || `https://${webDomain}/desktop/latest.json`),
    __ORVANET_UPDATE_PUBKEY__: JSON.stringify(env.ORVANET_UPDATE_PUBKEY || DEV_UPDATE_PUBKEY),
  },
  build: {
    outDir: "dist",
    emptyOutDir: true,
    modulePreload: {
      polyfill: false,
      // A part's own imports that live in the entry (the boot's module, running since the document loaded) are
      // never preloaded: the web view would fetch the running entry a second time.
      resolveDependencies: (_file, deps) => deps.filter((dep) => !ENTRY_CHUNK.test(dep)),
    },
    sourcemap: false,
    // One style sheet, in the order it always had, fetched with the document (the shell's policy admits it).
    cssCodeSplit: false,
  },
  server: { port: 5173, strictPort: true },
});
