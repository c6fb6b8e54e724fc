// Website previews fetched for the links people wrote: kept per page. The boot has them forgotten on every change
// of the current session so that nothing fetched for one account is shown to another.

export interface WebsitePreview {
  href: string;
  title: string | null;
  description: string | null;
}

interface Entry {
  promise: Promise<WebsitePreview | null>;
  abort: AbortController;
}

const previews = new Map<string, Entry>();

/** The shared preview of an address, fetched once through `load` until the cache is cleared. */
export function websitePreview(
  href: string,
  load: (href: string, signal: AbortSignal) => Promise<WebsitePreview | null>,
): Promise<WebsitePreview | null> {
  const known = previews.get(href);
  if (known) return known.promise;
  const abort = new AbortController();
  const entry: Entry = { abort, promise: load(href, abort.signal) };
  entry.promise.catch(() => {
    if (previews.get(href) === entry) previews.delete(href);
  });
  previews.set(href, entry);
  return entry.promise;
}

/** Forgets every cached preview and aborts the fetches in flight. */
export function clearWebsitePreviewCache(): void {
  for (const entry of previews.values()) entry.abort.abort();
  previews.clear();
}

export function cachedWebsitePreviews(): number {
  return previews.size;
}
