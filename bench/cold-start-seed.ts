// Seeds the shell's own store for the cold-start run with a full record: one signed-in session and a saved record
// of 10,000 items and 50,000 events, written through the program's store commands (secure_session_write,
// secure_store_write) from its own page. `clear` removes both again.
//   npx tsx bench/cold-start-seed.ts seed|clear [items] [events]
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";

// The desktop tests' harness finds the program next to its own folder; run as a script, that folder is named here.
(globalThis as { __dirname?: string }).__dirname = resolve(dirname(fileURLToPath(import.meta.url)), "../e2e/desktop");

const API = "http://localhost:8080";
const SESSION = {
  token: "t".repeat(40),
  companyId: "c_bench",
  personId: "p_me",
  expiresAt: "2999-01-01T00:00:00.000Z",
};
const NAMESPACE = `orvanet-workspace-v1:${JSON.stringify([API, SESSION.companyId, SESSION.personId])}`;

// Runs in the page: builds the record there, so only its size crosses into the program.
export const RECORD_SOURCE = `
  const [companyId, me, itemCount, eventCount, apiOrigin] = arguments;
  const people = Array.from({ length: 50 }, (_, i) => ({
    id: i === 0 ? me : "p_" + i, companyId, name: "Person " + i, email: "p" + i + "@example.com",
    role: null, isAdmin: i === 0, deactivatedAt: null, joinedAt: "2024-01-01T00:00:00.000Z" }));
  const areas = Array.from({ length: 120 }, (_, i) => ({
    id: "a_" + i, companyId, name: "Subject " + i, aliases: [], ownerId: people[i % 50].id,
    ownerIds: [people[i % 50].id], fallbackId: null, archivedAt: null }));
  const stamp = (n) => new Date(Date.UTC(2026, 0, 1) + n * 60000).toISOString();
  const items = Array.from({ length: itemCount }, (_, i) => ({
    id: "i_" + i.toString(32).toUpperCase().padStart(26, "0"), companyId, type: "request",
    body: "Request number " + i + ": the projector in meeting room " + (i % 40) + " needs a look before Friday",
    senderId: people[(i + 1) % 50].id, ownerId: people[i % 50].id, eligibleOwnerIds: [], claimedAt: null,
    areaId: areas[i % 120].id, fallbackOwnerId: null, state: i % 7 === 0 ? "done" : "open",
    dueAt: stamp(i + 20000), dueIsInferred: true, urgent: i % 50 === 0, deliverAt: null, deliveredAt: stamp(i),
    closedAt: i % 7 === 0 ? stamp(i + 10) : null, outcome: null, snoozedUntil: null, hasSnoozed: false,
    hasReopened: false, routingId: null, watcherIds: [], createdAt: stamp(i), updatedAt: stamp(i + 5), version: i + 1 }));
  const events = Array.from({ length: eventCount }, (_, i) => ({
    id: "e_" + i.toString(32).toUpperCase().padStart(26, "0"), itemId: items[i % itemCount].id,
    actorId: people[i % 50].id, kind: i % 5 === 0 ? "created" : "reply",
    body: i % 5 === 0 ? null : "Thanks, I will check it this afternoon (" + i + ")", data: {}, createdAt: stamp(i) }));
  const record = { version: 1, apiOrigin, savedAt: new Date().toISOString(), meId: me, companyName: "Bench",
    seenFirstRun: true, timezone: "Europe/Stockholm", cursor: itemCount, people, areas, items, events,
    pending: [], routingLearning: [] };
  return JSON.stringify(record);
`;

async function main(): Promise<void> {
  const [mode = "seed", items = "10000", events = "50000"] = process.argv.slice(2);
  const { Driver } = await import("../e2e/desktop/harness");
  const driver = await Driver.launch([], { ORVANET_PERF: undefined });
  try {
    for (let i = 0; i < 200; i++) {
      if (
        await driver.run<boolean>(
          `return typeof window.__ORVANET_IPC__ === "object" && document.readyState === "complete";`,
        )
      )
        break;
      await new Promise((r) => setTimeout(r, 100));
    }
    if (mode === "clear") {
      await driver.run(
        `await window.__ORVANET_IPC__.invoke("secure_session_delete", { namespace: arguments[0] });`,
        API,
      );
      return;
    }
    const bytes = await driver.run<number | { __error: string }>(
      `const text = (function () { ${RECORD_SOURCE} }).apply(null, arguments[0]);
       await window.__ORVANET_IPC__.invoke("secure_store_write", { namespace: arguments[1], value: text });
       await window.__ORVANET_IPC__.invoke("secure_session_write", { namespace: arguments[2], value: arguments[3] });
       return new TextEncoder().encode(text).length;`,
      [SESSION.companyId, SESSION.personId, Number(items), Number(events), API],
      NAMESPACE,
      API,
      JSON.stringify(SESSION),
    );
    if (typeof bytes !== "number") throw new Error(`seeding failed: ${bytes.__error}`);
    console.log(`seeded ${items} items and ${events} events (${(bytes / 1048576).toFixed(1)} MiB of record text)`);
  } finally {
    await driver.quit();
  }
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  main().catch((error: unknown) => {
    console.error(error);
    process.exit(1);
  });
}
