// Account records that cross into the state store and the API client.
import { isRecord } from "@orvanet/shared";

/** Company id, ":" and person id. */
export type AccountKey = string;

/** The key of one person's data in one company. */
export function accountKey(companyId: string, personId: string): AccountKey {
  return `${companyId}:${personId}`;
}

/** The key of per-account screens and drafts on this device: the service's origin before the account key. */
export function draftAccountKey(apiOrigin: string, companyId: string, personId: string): string {
  return `${apiOrigin}:${accountKey(companyId, personId)}`;
}

/** A chosen picture, kept until the service has accepted it. */
export interface ProfilePhoto {
  contentType: "image/webp" | "image/jpeg" | "image/png";
  base64: string;
}

const PHOTO_TYPES: ReadonlySet<string> = new Set(["image/webp", "image/jpeg", "image/png"]);

/** Whether a value read from outside (a saved record) is a usable profile photo. */
export function isProfilePhoto(value: unknown): value is ProfilePhoto {
  if (!isRecord(value)) return false;
  const photo = value;
  return (
    typeof photo.contentType === "string" && PHOTO_TYPES.has(photo.contentType) && typeof photo.base64 === "string"
  );
}

/** The picture's bytes, the body of a photo or logo upload. Throws on text that is not Base64. */
export function photoBytes(photo: ProfilePhoto): Uint8Array {
  const binary = atob(photo.base64);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

/** Sent by Settings after saving focus hours; the detail is the saved focus hours or null. */
export const FOCUS_EVENT = "orvanet:focus-hours";
