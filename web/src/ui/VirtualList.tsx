// A long list that renders only the rows on screen (plus a few), over @tanstack/react-virtual. Rows may have
// any height: each is measured once it is drawn. Positions are written through the DOM's style object.
import { measureElement, observeElementRect, useVirtualizer, type Virtualizer } from "@tanstack/react-virtual";
import {
  forwardRef,
  useCallback,
  useImperativeHandle,
  useRef,
  type ForwardedRef,
  type KeyboardEvent,
  type ReactNode,
  type Ref,
  type UIEvent,
} from "react";
import { cx } from "./cx";
import "./VirtualList.css";

export interface VirtualListHandle {
  scrollToIndex: (index: number, align?: "start" | "center" | "end" | "auto") => void;
  scrollToTop: () => void;
  /** The scrolling element (for focus or measurements). */
  element: () => HTMLDivElement | null;
}

export interface VirtualListProps<T> {
  items: readonly T[];
  /** A stable key per item (its id), so rows keep their state and measured height; the same item always gets the same key. */
  getKey: (item: T, index: number) => string | number;
  renderItem: (item: T, index: number) => ReactNode;
  /** The expected row height in pixels before a row is measured. */
  estimateSize: number | ((index: number) => number);
  /** The list's accessible name. */
  label: string;
  /** Rows drawn beyond each edge (default 6). */
  overscan?: number;
  /** Space between rows in pixels. */
  gap?: number;
  /** Padding above the first and below the last row, in pixels. */
  paddingStart?: number;
  paddingEnd?: number;
  /** "list" (default) with "listitem" rows, or "none" when the rows carry their own roles (a grid, a listbox). */
  role?: "list" | "none";
  /** Called with whether the list is scrolled away from the top. */
  onScrollChange?: (scrolled: boolean) => void;
  onKeyDown?: (event: KeyboardEvent<HTMLDivElement>) => void;
  className?: string;
  /** Shown instead of the rows when there are no items. */
  empty?: ReactNode;
  /** For tests and first paint: the viewport size to assume before it is measured. */
  initialRect?: { width: number; height: number };
}

// A list inside a hidden place (display: none) reads as zero-sized. Taking that as its size would drop and
// re-measure every row each time the place is hidden and shown again, a burst of nested renders that switching
// places quickly can drive past React's update limit; a hidden list keeps the sizes it last had instead.
// A place skipped with content-visibility: hidden is hidden too; checkVisibility says so without a layout.
const hidden = (element: Element) =>
  typeof element.checkVisibility === "function" ? !element.checkVisibility() : element.getClientRects().length === 0;

const keepHiddenRect: typeof observeElementRect<HTMLDivElement> = (instance, cb) => {
  let seen = false;
  return observeElementRect(instance, (rect) => {
    if (seen && instance.scrollElement && hidden(instance.scrollElement)) return;
    seen = true;
    cb(rect);
  });
};

// Rows that mount together are read together: measuring one and placing it before reading the next would lay the
// page out again for every row. Their heights and visibility are read in one go on the first row's turn, and
// dropped once that commit is over.
const readTogether = new WeakMap<Element, { height: number; hidden: boolean }>();

function readRows(first: Element): void {
  const rows = first.parentElement ? Array.from(first.parentElement.children) : [first];
  const out = hidden(first);
  for (const row of rows)
    if (!readTogether.has(row)) readTogether.set(row, { height: (row as HTMLElement).offsetHeight, hidden: out });
  queueMicrotask(() => {
    for (const row of rows) readTogether.delete(row);
  });
}

const keepHiddenSize = (
  element: Element,
  entry: ResizeObserverEntry | undefined,
  instance: Virtualizer<HTMLDivElement, Element>,
): number => {
  const index = instance.indexFromElement(element);
  const kept = () => instance.itemSizeCache.get(instance.options.getItemKey(index));
  const read = entry ? undefined : readTogether.get(element);
  if (read) return read.hidden ? (kept() ?? instance.options.estimateSize(index)) : (kept() ?? read.height);
  if (!hidden(element)) return measureElement(element, entry, instance);
  return kept() ?? instance.options.estimateSize(index);
};

function VirtualListInner<T>(
  {
    items,
    getKey,
    renderItem,
    estimateSize,
    label,
    overscan = 6,
    gap = 0,
    paddingStart = 0,
    paddingEnd = 0,
    role = "list",
    onScrollChange,
    onKeyDown,
    className,
    empty,
    initialRect,
  }: VirtualListProps<T>,
  ref: ForwardedRef<VirtualListHandle>,
) {
  const scroller = useRef<HTMLDivElement | null>(null);
  const scrolled = useRef(false);
  // The virtualizer lays out every item again whenever its key function changes: it changes with the items only,
  // not with every render of a caller that passes a new arrow each time.
  const keyOf = useRef(getKey);
  keyOf.current = getKey;
  const getItemKey = useCallback((index: number) => keyOf.current(items[index]!, index), [items]);
  const virtualizer: Virtualizer<HTMLDivElement, Element> & { containerRef?: (node: HTMLElement | null) => void } =
    useVirtualizer({
      count: items.length,
      getScrollElement: () => scroller.current,
      estimateSize: typeof estimateSize === "number" ? () => estimateSize : estimateSize,
      getItemKey,
      overscan,
      gap,
      paddingStart,
      paddingEnd,
      initialRect,
      observeElementRect: keepHiddenRect,
      measureElement: keepHiddenSize,
      directDomUpdates: true,
    });

  useImperativeHandle(
    ref,
    () => ({
      scrollToIndex: (index, align = "auto") => virtualizer.scrollToIndex(index, { align }),
      scrollToTop: () => virtualizer.scrollToOffset(0),
      element: () => scroller.current,
    }),
    [virtualizer],
  );

  const onScroll = (event: UIEvent<HTMLDivElement>) => {
    const now = event.currentTarget.scrollTop > 0;
    if (now !== scrolled.current) {
      scrolled.current = now;
      onScrollChange?.(now);
    }
  };

  const measureRow = useCallback(
    (node: Element | null) => {
      if (node && !readTogether.has(node)) readRows(node);
      virtualizer.measureElement(node);
    },
    [virtualizer],
  );

  const rows = virtualizer.getVirtualItems();
  return (
    <div
      ref={scroller}
      className={cx("ui-vlist", className)}
      // A scrolling region is reachable by keyboard so that arrow and page keys scroll it.
      tabIndex={0}
      // A list without rows on screen (empty, or not laid out yet) is a named group, as a list needs items.
      role={role === "list" ? (rows.length > 0 ? "list" : "group") : undefined}
      aria-label={label}
      onScroll={onScroll}
      onKeyDown={onKeyDown}
    >
      {items.length === 0 && empty ? (
        <div className="ui-vlist__empty">{empty}</div>
      ) : (
        <div className="ui-vlist__content" ref={virtualizer.containerRef}>
          {rows.map((row) => (
            <div
              key={row.key}
              data-index={row.index}
              ref={measureRow}
              className="ui-vlist__row"
              role={role === "list" ? "listitem" : undefined}
            >
              {renderItem(items[row.index]!, row.index)}
            </div>
          ))}
        </div>
      )}
    </div>
  );
}

export const VirtualList = forwardRef(VirtualListInner) as <T>(
  props: VirtualListProps<T> & { ref?: Ref<VirtualListHandle> },
) => ReturnType<typeof VirtualListInner>;
