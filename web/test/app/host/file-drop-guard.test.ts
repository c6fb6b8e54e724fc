import { beforeAll, describe, expect, it } from "vitest";
import { installFileDropGuard } from "../../../src/app/host/file-drop-guard";

function drag(type: string, target: EventTarget, types: string[]): Event & { dataTransfer: { dropEffect: string } } {
  const event = new Event(type, { bubbles: true, cancelable: true }) as Event & {
    dataTransfer: { dropEffect: string; types: string[] };
  };
  Object.defineProperty(event, "dataTransfer", { value: { types, dropEffect: "copy" } });
  target.dispatchEvent(event);
  return event;
}

beforeAll(() => {
  installFileDropGuard();
  installFileDropGuard();
});

describe("files dropped where nothing takes them", () => {
  it.each(["dragover", "drop"])("a %s of files is cancelled with no drop effect", (type) => {
    const event = drag(type, document.body, ["Files"]);
    expect(event.defaultPrevented).toBe(true);
    expect(event.dataTransfer.dropEffect).toBe("none");
  });

  it("leaves a drop zone's own handling alone", () => {
    const zone = document.createElement("div");
    document.body.append(zone);
    zone.addEventListener("dragover", (event) => {
      event.preventDefault();
      (event as unknown as { dataTransfer: { dropEffect: string } }).dataTransfer.dropEffect = "copy";
    });
    expect(drag("dragover", zone, ["Files"]).dataTransfer.dropEffect).toBe("copy");
    zone.remove();
  });

  it("leaves drags without files and drags that began on the page alone", () => {
    expect(drag("dragover", document.body, ["text/plain"]).defaultPrevented).toBe(false);
    document.body.dispatchEvent(new Event("dragstart", { bubbles: true }));
    expect(drag("dragover", document.body, ["Files"]).defaultPrevented).toBe(false);
    document.body.dispatchEvent(new Event("dragend", { bubbles: true }));
    expect(drag("dragover", document.body, ["Files"]).defaultPrevented).toBe(true);
  });
});
