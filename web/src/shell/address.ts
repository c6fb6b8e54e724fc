// The page's address as the link captures see it, and the replacer that rewrites the current history entry
// without navigating.

/** Rewrites the current history entry to the given path, query and fragment. */
export type AddressReplacer = (pathQueryFragment: string) => void;

export const replaceAddress: AddressReplacer = (target) => {
  window.history.replaceState(window.history.state, "", target);
};

/** Every value of a key in the query and in the fragment (read as a query), in that order. */
export function linkValues(url: URL, key: string): string[] {
  return [...url.searchParams.getAll(key), ...fragmentParams(url).getAll(key)];
}

export function fragmentParams(url: URL): URLSearchParams {
  return new URLSearchParams(url.hash.startsWith("#") ? url.hash.slice(1) : url.hash);
}

/**
 * The path, query and fragment with the keys taken out of the query (and of the fragment when asked), or null
 * when none of them was there. Other parameters keep their order.
 */
export function withoutKeys(url: URL, keys: readonly string[], fromFragment = false): string | null {
  const query = new URLSearchParams(url.search);
  let changed = false;
  for (const key of keys) {
    if (query.has(key)) {
      query.delete(key);
      changed = true;
    }
  }
  let hash = url.hash;
  if (fromFragment) {
    const fragment = fragmentParams(url);
    let fragmentChanged = false;
    for (const key of keys) {
      if (fragment.has(key)) {
        fragment.delete(key);
        fragmentChanged = true;
      }
    }
    if (fragmentChanged) {
      const rest = fragment.toString();
      hash = rest === "" ? "" : `#${rest}`;
      changed = true;
    }
  }
  if (!changed) return null;
  const search = query.toString();
  return url.pathname + (search === "" ? "" : `?${search}`) + hash;
}

export function parseAddress(address: string | URL): URL {
  return new URL(String(address));
}
