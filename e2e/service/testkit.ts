// Helpers for the local service's own tests.
import { startService, type ServiceHandle } from "./server";
import type { SeedInput, Seeded } from "./seed";

export const ID_CHARS = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
let counter = 0;

/** A client id in the service's accepted form, unique within a test run. */
export function clientId(prefix: string): string {
  counter += 1;
  let n = counter;
  let tail = "";
  for (let i = 0; i < 26; i++) {
    tail = ID_CHARS[n % 32] + tail;
    n = Math.floor(n / 32);
  }
  return `${prefix}_${tail}`;
}

export interface Call {
  status: number;
  body: any;
}

export function caller(service: ServiceHandle) {
  return async function call(method: string, path: string, token?: string, body?: unknown): Promise<Call> {
    const headers: Record<string, string> = { "content-type": "application/json" };
    if (token) headers.authorization = `Bearer ${token}`;
    const res = await fetch(service.url + path, {
      method,
      headers,
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const text = await res.text();
    return { status: res.status, body: text === "" ? null : JSON.parse(text) };
  };
}

export const TEAM: SeedInput = {
  company: { name: "Acme" },
  people: [
    { name: "Ada Admin", email: "ada@acme.test", isAdmin: true },
    { name: "Bo Books", email: "bo@acme.test" },
    { name: "Cy Desk", email: "cy@acme.test" },
    { name: "Col Lab", email: "col@acme.test", membershipKind: "collaborator", access: ["IT support"] },
  ],
  areas: [
    { name: "Finance", aliases: ["invoice", "invoices", "billing"], owners: ["bo@acme.test"] },
    { name: "IT support", aliases: ["laptop", "password", "printer"], owners: ["cy@acme.test"] },
    { name: "General", owners: ["ada@acme.test"], catchAll: true },
  ],
};

export async function withTeam(): Promise<{ service: ServiceHandle; team: Seeded; call: ReturnType<typeof caller> }> {
  const service = await startService();
  const team = service.seed(TEAM);
  return { service, team, call: caller(service) };
}

export function token(team: Seeded, email: string): string {
  return team.people.find((p) => p.email === email)!.token;
}

export function personId(team: Seeded, email: string): string {
  return team.people.find((p) => p.email === email)!.id;
}

export function areaId(team: Seeded, name: string): string {
  return team.areas.find((a) => a.name === name)!.id;
}
