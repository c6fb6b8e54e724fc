import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import type { Ref } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { EmptyState, VirtualList, type VirtualListHandle } from "../../src/ui";
import { fakeListLayout } from "../support/list-layout";

// jsdom lays nothing out: the list's box is 400 px high and every row 40 px.
const VIEWPORT = 400;
const ROW = 40;
fakeListLayout(VIEWPORT, ROW);
afterEach(cleanup);

const items = Array.from({ length: 1000 }, (_, i) => ({ id: `i${i}`, title: `Item ${i}` }));

function List({ handle }: { handle?: Ref<VirtualListHandle> }) {
  return (
    <VirtualList
      ref={handle}
      label="Requests"
      items={items}
      getKey={(item) => item.id}
      estimateSize={ROW}
      overscan={2}
      renderItem={(item) => <span>{item.title}</span>}
    />
  );
}

const shown = () => screen.getAllByRole("listitem").map((row) => row.textContent);

describe("VirtualList", () => {
  it("draws only the rows in view and a few beyond, and follows the scroll", () => {
    render(<List />);
    const list = screen.getByRole("list", { name: "Requests" });
    const first = shown();
    expect(first[0]).toBe("Item 0");
    expect(first.length).toBeGreaterThanOrEqual(VIEWPORT / ROW);
    expect(first.length).toBeLessThanOrEqual(VIEWPORT / ROW + 4);

    act(() => {
      list.scrollTop = 500 * ROW;
      fireEvent.scroll(list);
    });
    const later = shown();
    expect(later).toContain("Item 500");
    expect(later).not.toContain("Item 0");
    expect(later.length).toBeLessThanOrEqual(VIEWPORT / ROW + 4);
  });

  it("positions rows and sizes its content through the style object", () => {
    render(<List />);
    const rows = screen.getAllByRole("listitem");
    expect(rows[1]!.style.transform).toBe(`translate3d(0, ${ROW}px, 0)`);
    expect(document.querySelector<HTMLElement>(".ui-vlist__content")!.style.height).toBe(`${items.length * ROW}px`);
  });

  it("shows its empty state without rows", () => {
    render(
      <VirtualList
        label="Requests"
        items={[]}
        getKey={(_, i) => i}
        estimateSize={ROW}
        renderItem={() => null}
        empty={<EmptyState title="Nothing here" />}
      />,
    );
    expect(screen.getByRole("heading", { name: "Nothing here" })).toBeTruthy();
    expect(screen.queryAllByRole("listitem")).toEqual([]);
  });

  it("keys rows by the items they draw, and lays out again only when the items change", () => {
    type Row = { id: string; title: string };
    const calls = { n: 0 };
    const Rows = ({ rows }: { rows: Row[] }) => (
      <VirtualList
        label="Requests"
        items={rows}
        getKey={(item) => (calls.n++, item.id)}
        estimateSize={ROW}
        renderItem={(item) => <input aria-label={item.title} defaultValue="" />}
      />
    );
    const view = render(<Rows rows={items} />);
    fireEvent.change(screen.getByRole("textbox", { name: "Item 0" }), { target: { value: "typed" } });
    calls.n = 0;
    view.rerender(<Rows rows={items} />);
    expect(calls.n).toBeLessThan(items.length);

    // Item 0 moves down one row: its row, with what was typed in it, goes along.
    view.rerender(<Rows rows={[items[1]!, items[0]!, ...items.slice(2)]} />);
    expect(shownInputs().slice(0, 2)).toEqual([
      ["Item 1", ""],
      ["Item 0", "typed"],
    ]);
  });
});

describe("VirtualList row heights", () => {
  it("places the rows drawn together by each one's own height, read before any of them moves", () => {
    // Rows of 40, 90 and 25 px, on screen (jsdom draws nothing, so it would count them hidden); every read of a
    // row's height is logged against the positions written so far.
    const heights = [40, 90, 25];
    const visible = Object.getOwnPropertyDescriptor(Element.prototype, "checkVisibility");
    Element.prototype.checkVisibility = () => true;
    const fake = Object.getOwnPropertyDescriptor(HTMLElement.prototype, "offsetHeight")!;
    const log: string[] = [];
    Object.defineProperty(HTMLElement.prototype, "offsetHeight", {
      configurable: true,
      get(this: HTMLElement) {
        if (!this.classList.contains("ui-vlist__row")) return fake.get!.call(this);
        const placed = [...document.querySelectorAll<HTMLElement>(".ui-vlist__row")].filter(
          (row) => row.style.transform !== "",
        ).length;
        log.push(`read with ${placed} placed`);
        return heights[Number(this.dataset.index) % 3]!;
      },
    });
    try {
      render(<List />);
    } finally {
      Object.defineProperty(HTMLElement.prototype, "offsetHeight", fake);
      if (visible) Object.defineProperty(Element.prototype, "checkVisibility", visible);
      else delete (Element.prototype as Partial<Element>).checkVisibility;
    }
    const rows = screen.getAllByRole("listitem");
    const starts = rows.slice(0, 5).map((row) => row.style.transform);
    expect(starts).toEqual([0, 40, 130, 155, 195].map((y) => `translate3d(0, ${y}px, 0)`));
    // The first rows were all read before the first of them was placed.
    expect(log.slice(0, rows.length).every((entry) => entry === "read with 0 placed")).toBe(true);
  });
});

const shownInputs = () =>
  screen.getAllByRole<HTMLInputElement>("textbox").map((input) => [input.getAttribute("aria-label"), input.value]);
