// The service's endpoints for work, people, subjects, settings and placements.
import { copy } from "../../copy";
import { photoBytes } from "../records/accounts";
import {
  ApiError,
  JSON_ANSWER_LIMIT,
  SNAPSHOT_ANSWER_LIMIT,
  rawJson,
  rawRequest,
  request,
  serviceError,
} from "./request";
import { currentTransport, requestBase } from "./config";
import { companyChange } from "./company";
import type {
  AccessChange,
  AiBudget,
  Area,
  AreaCadence,
  Attachment,
  Capabilities,
  CompanySettings,
  Coverage,
  CreateItemInput,
  CreateItemResult,
  EmailNotificationPreferences,
  EmailPreferences,
  InviteAccess,
  ItemEvent,
  OpsAnswer,
  Person,
  Placement,
  PlacementAnswer,
  ProfilePhoto,
  SavedConversation,
  SyncResponse,
  WireOp,
} from "./types";

const post = (body: unknown): { method: string; body: string } => ({ method: "POST", body: JSON.stringify(body) });

// Ids that go into a path: only the characters of the ids this system makes, so that no outside text can
// become a path of its own ("..", "/", "?").
const PATH_ID = /^[A-Za-z0-9_-]{1,128}$/;

function pathId(id: string): string {
  if (typeof id !== "string" || !PATH_ID.test(id)) throw new Error(copy.placement.failed);
  return encodeURIComponent(id);
}

export function capabilities(): Promise<Capabilities> {
  return request<Capabilities>("/capabilities");
}

// ---------------------------------------------------------------------------------------------------------------
// Work and synchronisation

export function pull(token: string, since: number): Promise<SyncResponse> {
  const n = Number.isSafeInteger(since) ? since : -1;
  // A snapshot may be as large as the record that keeps it; changes are an ordinary answer.
  return request<SyncResponse>(`/sync?since=${n}`, { limit: n < 0 ? SNAPSHOT_ANSWER_LIMIT : JSON_ANSWER_LIMIT }, token);
}

export function pushOps(token: string, ops: WireOp[], since?: number): Promise<OpsAnswer> {
  const body: { ops: WireOp[]; since?: number } = { ops };
  if (typeof since === "number" && Number.isSafeInteger(since) && since >= 0) body.since = since;
  return request<OpsAnswer>("/ops", post(body), token);
}

/** Sends the new request's fields as they are; a field left undefined is left out. */
export function createItem(token: string, input: CreateItemInput): Promise<CreateItemResult> {
  return request<CreateItemResult>("/items", post(input), token);
}

export function getMap(token: string): Promise<{ areas: Area[]; people: Person[]; settings: CompanySettings | null }> {
  return request("/map", {}, token);
}

/** An upload fails after this long without a byte going out or coming back. */
export const UPLOAD_IDLE_MS = 30_000;
/** The slowest link an upload is waited for where the platform cannot report progress (bytes per second). */
export const UPLOAD_SLOWEST_RATE = 16 * 1024;

/** The whole bound of an upload of this many bytes where its progress cannot be seen. */
export function uploadBoundMs(bytes: number): number {
  return Math.max(currentTransport().uploadTimeoutMs, Math.ceil((bytes / UPLOAD_SLOWEST_RATE) * 1_000));
}

/** Sends a file's bytes as they are; the file name travels percent-encoded in a header. */
export async function uploadAttachment(
  token: string,
  itemId: string,
  file: Blob & { name: string },
  attachmentId?: string,
): Promise<Attachment> {
  const headers: Record<string, string> = {
    authorization: `Bearer ${token}`,
    "content-type": file.type || "application/octet-stream",
    "x-item-id": itemId,
  };
  if (attachmentId !== undefined) headers["x-attachment-id"] = attachmentId;
  headers["x-filename"] = encodeURIComponent(file.name);
  const answer = await rawRequest("/attachments", {
    method: "POST",
    headers,
    body: file,
    idleMs: UPLOAD_IDLE_MS,
    timeoutMs: uploadBoundMs(file.size),
  });
  if (!answer.ok) throw new ApiError(serviceError(answer.text) ?? copy.core.uploadFailedShort, answer.status);
  return rawJson(answer.text) as Attachment;
}

export function listAttachments(token: string, itemId: string): Promise<{ attachments: Attachment[] }> {
  return request(`/attachments?itemId=${encodeURIComponent(itemId)}`, {}, token);
}

export function attachmentUrl(id: string): string {
  return `${requestBase()}/attachment?id=${encodeURIComponent(id)}`;
}

export function editReply(
  token: string,
  itemId: string,
  eventId: string,
  body: string,
  mentionedPersonIds: string[],
): Promise<{ edited: boolean; event: ItemEvent }> {
  return request("/items/reply/edit", post({ itemId, eventId, body, mentionedPersonIds }), token);
}

export function acknowledgeReplies(
  token: string,
  eventIds: string[],
  kind: "delivered" | "read",
): Promise<{ accepted: string[]; changed: boolean }> {
  return request("/reply-receipts", post({ eventIds, kind }), token);
}

export function assistConversation(
  token: string,
  itemId: string,
  mode: "summary" | "reply",
  saved?: SavedConversation,
): Promise<{ text: string; partial: boolean; historyId?: string }> {
  const body: Record<string, unknown> = { itemId, mode };
  if (saved) {
    body.conversation = { id: saved.conversation.id, turn: saved.conversation.turn };
    body.label = saved.label;
  }
  return request("/item-assistance", post(body), token);
}

export function createHandoffLink(
  token: string,
  itemId: string,
): Promise<{ url: string; expiresAt: string; itemId: string }> {
  return request("/handoff-link", post({ itemId }), token);
}

// ---------------------------------------------------------------------------------------------------------------
// People, subjects and settings

export function invitePeople(
  token: string,
  people: { name: string | null; email: string }[],
  access?: InviteAccess,
  ownerAreaIds?: string[],
): Promise<{ invited: number; people: { id: string; name: string; email: string }[] }> {
  const body: Record<string, unknown> = { people };
  if (access) {
    body.membershipKind = access.membershipKind;
    body.subjectAccessIds = access.subjectAccessIds;
  }
  if (ownerAreaIds && ownerAreaIds.length > 0) body.ownerAreaIds = ownerAreaIds;
  return companyChange("/people", body, token);
}

export function setAreaOwner(
  token: string,
  areaId: string,
  ownerIds: string[],
  expectedOwnerIds?: string[],
): Promise<{ previousOwnerId: string | null; notified: boolean }> {
  const body: Record<string, unknown> = { areaId, ownerId: ownerIds[0] ?? null, ownerIds };
  if (expectedOwnerIds !== undefined) body.expectedOwnerIds = expectedOwnerIds;
  return companyChange("/areas/owner", body, token);
}

export function renameArea(
  token: string,
  areaId: string,
  name: string,
  catchAll?: boolean,
  cadence?: AreaCadence,
): Promise<{ area: Area }> {
  const body: Record<string, unknown> = { areaId, name };
  if (catchAll !== undefined) body.catchAll = catchAll;
  if (cadence !== undefined) body.cadence = cadence;
  return companyChange("/areas/rename", body, token);
}

export function renameSelf(token: string, name: string): Promise<{ person: { id: string; name: string } }> {
  return request("/people/me", post({ name }), token);
}

export function tellLanguage(token: string, language: string): Promise<{ person: { id: string; language: string } }> {
  return request("/people/me", post({ language }), token);
}

export function updateMyProfile(token: string, input: { title?: string | null }): Promise<{ person: Person }> {
  const body: Record<string, unknown> = {};
  if (input.title !== undefined) body.title = input.title;
  return request("/me/profile", { method: "PATCH", body: JSON.stringify(body) }, token);
}

export function setPersonAccess(token: string, personId: string, change: AccessChange): Promise<{ person: Person }> {
  return companyChange(
    "/people/access",
    {
      personId,
      membershipKind: change.membershipKind,
      subjectAccessIds: change.subjectAccessIds,
      expectedVersion: change.expectedVersion,
    },
    token,
  );
}

export function setPersonAdmin(token: string, personId: string, isAdmin: boolean): Promise<{ person: Person }> {
  return companyChange("/people/admin", { personId, isAdmin }, token);
}

/** Whether AI matching is paused for the company (administrators). */
export function getAiBudget(token: string): Promise<AiBudget> {
  return request("/ai-budget", {}, token);
}

export function getEmailNotificationPreferences(token: string): Promise<EmailNotificationPreferences> {
  return request("/notification-preferences", {}, token);
}

export function saveEmailNotificationPreferences(
  token: string,
  preferences: EmailPreferences,
): Promise<EmailNotificationPreferences> {
  const body: Record<string, unknown> = { workEmail: preferences.workEmail, replyEmail: preferences.replyEmail };
  if (preferences.focusHours !== undefined) body.focusHours = preferences.focusHours;
  return request("/notification-preferences", post(body), token);
}

export function getAway(token: string): Promise<{ away: Coverage | null }> {
  return request("/coverage/me", {}, token);
}

export function setAway(
  token: string,
  input: { toAt: string; coveredById: string | null },
): Promise<{ away: Coverage }> {
  return request("/coverage", post({ toAt: input.toAt, coveredById: input.coveredById }), token);
}

export function clearAway(token: string): Promise<{ away: null }> {
  return request("/coverage", { method: "DELETE" }, token);
}

async function putImage(path: string, token: string, photo: ProfilePhoto | null, failure: string): Promise<unknown> {
  const answer =
    photo === null
      ? await rawRequest(path, { method: "DELETE", headers: { Authorization: `Bearer ${token}` } })
      : await rawRequest(path, {
          method: "PUT",
          headers: { "Content-Type": photo.contentType, Authorization: `Bearer ${token}` },
          body: photoBytes(photo) as Uint8Array<ArrayBuffer>,
        });
  if (!answer.ok) throw new ApiError(failure, answer.status);
  return rawJson(answer.text);
}

export async function setProfilePhoto(
  token: string,
  photo: ProfilePhoto | null,
): Promise<{ avatarVersion: string | null }> {
  return (await putImage("/profile-image", token, photo, copy.core.photoSaveFailed)) as {
    avatarVersion: string | null;
  };
}

export async function setCompanyLogo(
  token: string,
  photo: ProfilePhoto | null,
): Promise<{ logoVersion: string | null }> {
  return (await putImage("/company/logo", token, photo, copy.core.logoSaveFailed)) as { logoVersion: string | null };
}

export function standingInviteLink(token: string): Promise<{ url: string | null }> {
  return request("/invite-link", {}, token);
}

export function createInviteLink(token: string): Promise<{ url: string; expiresAt: string }> {
  return request("/invite-link", { method: "POST", body: "{}" }, token);
}

// ---------------------------------------------------------------------------------------------------------------
// AI apps acting for this person

/** GET /ai-apps/requests/<id>: an AI app's request to act for the person, as the service holds it (unchecked). */
export function aiAppRequest(token: string, id: string): Promise<unknown> {
  return request(`/ai-apps/requests/${encodeURIComponent(id)}`, {}, token);
}

/** POST /ai-apps/requests/<id>/approve or /deny: the person's answer; the service answers the request as it now is. */
export function answerAiAppRequest(
  token: string,
  id: string,
  allow: boolean,
): Promise<{ request?: { status?: unknown } } | null> {
  return request(
    `/ai-apps/requests/${encodeURIComponent(id)}/${allow ? "approve" : "deny"}`,
    { method: "POST" },
    token,
  );
}

// ---------------------------------------------------------------------------------------------------------------
// Self-building map

function placementBody(answer: PlacementAnswer): Record<string, unknown> {
  const body: Record<string, unknown> = {};
  if (answer.title !== undefined) body.title = answer.title;
  if (answer.text !== undefined) body.text = answer.text;
  if (answer.areaIds !== undefined) body.areaIds = answer.areaIds;
  return body;
}

export function previewPlacement(
  token: string,
  answer: PlacementAnswer,
  signal?: AbortSignal,
): Promise<{ suggestions: Placement[] }> {
  return request("/placement/preview", { ...post(placementBody(answer)), signal }, token);
}

export function submitPlacement(token: string, answer: PlacementAnswer): Promise<{ suggestions: Placement[] }> {
  return request("/placement/submit", post(placementBody(answer)), token);
}

export async function acceptPlacement(token: string, id: string, asCoOwner = false): Promise<{ placement: Placement }> {
  return request(`/placement/${pathId(id)}/accept`, { ...post({ asCoOwner }), fallback: copy.placement.failed }, token);
}

export async function declinePlacement(token: string, id: string): Promise<{ placement: Placement }> {
  return request(
    `/placement/${pathId(id)}/decline`,
    { method: "POST", body: "{}", fallback: copy.placement.failed },
    token,
  );
}

export async function withdrawPlacement(token: string, id: string): Promise<{ placement: Placement }> {
  return request(`/placement/${pathId(id)}/withdraw`, { method: "POST", body: "{}" }, token);
}
