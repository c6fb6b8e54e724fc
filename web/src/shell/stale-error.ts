// Whether an error says that a part of the client could not be loaded: after an update the page may still ask
// for files of the build before it. Screens that catch such an error ask for a reload instead of reporting it.

const STALE_PATTERNS = [
  "dynamically imported module",
  "importing a module script failed",
  "error loading dynamically imported",
  "unable to preload",
  "failed to fetch dynamically",
];

export function isStaleBundle(error: unknown): boolean {
  let text: string;
  try {
    const message =
      typeof error === "object" && error !== null && "message" in error
        ? (error as { message: unknown }).message
        : undefined;
    text = String(message ?? error).toLowerCase();
  } catch {
    return false;
  }
  return STALE_PATTERNS.some((pattern) => text.includes(pattern));
}
