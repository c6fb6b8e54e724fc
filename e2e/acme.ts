// Acme, the company the browser and desktop suites seed: its people and subjects, of which each suite takes the
// ones it needs and changes only what it is about.
import type { SeedArea, SeedInput, SeedPerson } from "./service/seed";

export const ADA: SeedPerson = { name: "Ada Admin", email: "ada@acme.test", isAdmin: true, joined: true };
export const BO: SeedPerson = { name: "Bo Books", email: "bo@acme.test", joined: true };
export const CY: SeedPerson = { name: "Cy Desk", email: "cy@acme.test", joined: true };

export const FINANCE: SeedArea = { name: "Finance", aliases: ["invoice", "invoices", "billing"], owners: [BO.email] };
export const FACILITIES: SeedArea = { name: "Facilities", aliases: ["office", "chairs", "desk"], owners: [ADA.email] };
export const GENERAL: SeedArea = { name: "General", owners: [ADA.email], catchAll: true };

export interface AcmeParts {
  /** The company's time zone; the service's own when left out. */
  timezone?: string;
  /** Ada and Bo when left out. */
  people?: SeedPerson[];
  /** Finance and General when left out. */
  areas?: SeedArea[];
}

/** Acme with these people and subjects. */
export function acme({ timezone, people = [ADA, BO], areas = [FINANCE, GENERAL] }: AcmeParts = {}): SeedInput {
  return { company: timezone ? { name: "Acme", timezone } : { name: "Acme" }, people, areas };
}
