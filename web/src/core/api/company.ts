// The company calls: subjects, splits, people and settings. A refused change that carries no text of the
// service's own reads "That change could not be saved. Try again." (it says what did not happen); reads keep
// the request primitive's own fallback.
import { copy } from "../../copy";
import { request } from "./request";
import type { Area, CompanySettings } from "./types";

/** One company change: POST with a JSON body and the bearer token. */
export function companyChange<T>(path: string, body: unknown, token: string): Promise<T> {
  return request<T>(
    path,
    { method: "POST", body: JSON.stringify(body), fallback: copy.subjects.changeNotSaved },
    token,
  );
}

/** What archiving a subject would touch. */
export interface RemovalPreview {
  open: number;
  done: number;
  inside: number;
  privateOpen: number;
}

/** An earned owner offer: someone who keeps finishing work in a subject they do not own. */
export interface OwnerSuggestion {
  areaId: string;
  personId: string;
  count: number;
}

export function addArea(token: string, area: Area): Promise<{ area: Area }> {
  return companyChange("/areas", area, token);
}

export function moveArea(token: string, areaId: string, parentId: string | null): Promise<{ area: Area }> {
  return companyChange("/areas/move", { areaId, parentId }, token);
}

export function archiveArea(token: string, areaId: string, moveOpenTo?: string): Promise<{ area: Area }> {
  const body: Record<string, unknown> = { areaId };
  if (moveOpenTo !== undefined) body.moveOpenTo = moveOpenTo;
  return companyChange("/areas/archive", body, token);
}

export function restoreArea(token: string, areaId: string): Promise<{ area: Area }> {
  return companyChange("/areas/restore", { areaId }, token);
}

export function removalPreview(token: string, areaId: string): Promise<RemovalPreview> {
  return request("/areas/removal-preview", { method: "POST", body: JSON.stringify({ areaId }) }, token);
}

export function setFallback(token: string, areaId: string, fallbackId: string | null): Promise<{ area: Area }> {
  return companyChange("/areas/fallback", { areaId, fallbackId }, token);
}

export function ownerSuggestions(token: string): Promise<{ suggestions: OwnerSuggestion[] }> {
  return request("/areas/suggestions", {}, token);
}

function splitBody(areaId: string, name?: string): Record<string, unknown> {
  const body: Record<string, unknown> = { areaId };
  if (name !== undefined) body.name = name;
  return body;
}

export function acceptSplit(token: string, areaId: string, name?: string): Promise<{ created: number }> {
  return companyChange("/areas/split/accept", splitBody(areaId, name), token);
}

export function dismissSplit(token: string, areaId: string, name?: string): Promise<{ dismissed: boolean }> {
  return companyChange("/areas/split/dismiss", splitBody(areaId, name), token);
}

export function deactivate(token: string, personId: string): Promise<{ deactivated: boolean }> {
  return companyChange("/people/deactivate", { personId }, token);
}

export function saveSettings(token: string, settings: CompanySettings): Promise<{ settings: CompanySettings }> {
  return companyChange("/settings", settings, token);
}

/** The company's records as the service exports them. */
export function exportCompany(token: string): Promise<unknown> {
  return request("/export", {}, token);
}
