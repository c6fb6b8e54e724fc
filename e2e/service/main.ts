// The local service for `make run` and the end-to-end tests: `npx tsx e2e/service/main.ts [--port N] [--host H]`.
// Importable too: tests start it on a free port with `startService`.
import { pathToFileURL } from "node:url";
import { startService } from "./server";

export { startService } from "./server";
export type { LoggedRequest, ScriptedAnswer, ServiceHandle, ServiceOptions } from "./server";
export type { SeedArea, SeedInput, SeedPerson, Seeded } from "./seed";

function option(args: string[], name: string): string | undefined {
  const at = args.indexOf(name);
  return at >= 0 ? args[at + 1] : undefined;
}

async function main(): Promise<void> {
  const args = process.argv.slice(2);
  const port = Number(option(args, "--port") ?? process.env.ORVANET_SERVICE_PORT ?? 8080);
  const host = option(args, "--host") ?? "127.0.0.1";
  const appOrigin = process.env.ORVANET_APP_ORIGIN;
  const service = await startService({
    port,
    host,
    demo: true,
    print: (line) => console.log(line),
    ...(appOrigin ? { appOrigin } : {}),
  });
  console.log(`Orvanet local service on ${service.url}`);
  if (service.demo) {
    console.log(`Demo company "Orvanet Demo": sign in as ${service.demo.email} with the code ${service.demo.code}`);
  }
  const stop = () => {
    void service.close().then(() => process.exit(0));
  };
  process.on("SIGINT", stop);
  process.on("SIGTERM", stop);
}

const entry = process.argv[1];
if (entry && import.meta.url === pathToFileURL(entry).href) {
  main().catch((error: unknown) => {
    console.error(error instanceof Error ? error.message : String(error));
    process.exit(1);
  });
}
