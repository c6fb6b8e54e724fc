// The one in-memory table of fetched profile images. Keys carry the account and the picture's version, so an
// image is never shared between accounts and a new picture gets a new key.
import type { SessionClient } from "../api/client";
import { draftAccountKey } from "../records/accounts";

export interface AvatarEntry {
  /** The image as a data address. */
  promise: Promise<string>;
  /** 0 until the image has arrived, then the data address's length times 2 (its size in memory). */
  size: number;
}

export const AVATAR_MAX_ENTRIES = 100;
export const AVATAR_MAX_IMAGE_BYTES = 2 * 1024 * 1024;
export const AVATAR_MAX_TOTAL_BYTES = 8 * 1024 * 1024;

export const avatarImages = new Map<string, AvatarEntry>();
let generation = 0;

export function avatarCacheGeneration(): number {
  return generation;
}

/** Forgets every picture; a fetch under way then shows nothing (its view compares the generation). */
export function clearAvatarCache(): void {
  generation++;
  avatarImages.clear();
}

/** The key the avatar view builds: API origin, signed-in company and person, pictured person, picture version. */
export function avatarKey(
  apiOrigin: string,
  companyId: string,
  personId: string,
  picturedId: string,
  avatarVersion: string,
): string {
  return `${draftAccountKey(apiOrigin, companyId, personId)}:${picturedId}:${avatarVersion}`;
}

function dataAddress(bytes: Uint8Array, type: string): string {
  let binary = "";
  const step = 0x8000;
  for (let i = 0; i < bytes.length; i += step) binary += String.fromCharCode(...bytes.subarray(i, i + step));
  return `data:${type};base64,${btoa(binary)}`;
}

function trimToBudget(): void {
  let total = 0;
  for (const entry of avatarImages.values()) total += entry.size;
  for (const [key, entry] of avatarImages) {
    if (total <= AVATAR_MAX_TOTAL_BYTES) break;
    total -= entry.size;
    avatarImages.delete(key);
  }
}

/** How a picture is fetched: the session client's, bound to the signed-in person. */
export type PictureLoader = SessionClient["profileImage"];

/**
 * The picture for `key`: the shared promise when the cache has it, else a new fetch of the person's profile image.
 * A failed or oversized image leaves no entry behind, so the next view tries again.
 */
export function loadAvatarImage(key: string, personId: string, load: PictureLoader): Promise<string> {
  const known = avatarImages.get(key);
  if (known) return known.promise;
  // Room is made only for a new entry, so a lookup never evicts the picture it is about to use.
  while (avatarImages.size >= AVATAR_MAX_ENTRIES) {
    const oldest = avatarImages.keys().next().value;
    if (oldest === undefined) break;
    avatarImages.delete(oldest);
  }
  const entry: AvatarEntry = { promise: Promise.resolve(""), size: 0 };
  entry.promise = (async () => {
    const { bytes, type } = await load(personId, AVATAR_MAX_IMAGE_BYTES);
    const image = dataAddress(bytes, type);
    entry.size = image.length * 2;
    if (avatarImages.get(key) === entry) trimToBudget();
    return image;
  })();
  entry.promise.catch(() => {
    if (avatarImages.get(key) === entry) avatarImages.delete(key);
  });
  avatarImages.set(key, entry);
  return entry.promise;
}
