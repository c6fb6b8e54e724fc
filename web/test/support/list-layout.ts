import { afterAll, beforeAll } from "vitest";

/**
 * jsdom lays nothing out, so a virtual list would see a 0 px box and draw no rows. For the suite that calls
 * this, every list's box is `listHeight` px high and every row `rowHeight` px; the real getters come back after.
 */
export function fakeListLayout(listHeight: number, rowHeight: number): void {
  const clientHeight = Object.getOwnPropertyDescriptor(Element.prototype, "clientHeight")!;
  const offsetHeight = Object.getOwnPropertyDescriptor(HTMLElement.prototype, "offsetHeight")!;
  beforeAll(() => {
    Object.defineProperty(Element.prototype, "clientHeight", {
      configurable: true,
      get(this: Element) {
        return this.classList.contains("ui-vlist") ? listHeight : 0;
      },
    });
    Object.defineProperty(HTMLElement.prototype, "offsetHeight", {
      configurable: true,
      get(this: HTMLElement) {
        return this.classList.contains("ui-vlist__row") ? rowHeight : 0;
      },
    });
  });
  afterAll(() => {
    Object.defineProperty(Element.prototype, "clientHeight", clientHeight);
    Object.defineProperty(HTMLElement.prototype, "offsetHeight", offsetHeight);
  });
}
