// The window's native drop handling is off, so a file dropped where no drop zone takes it would make the web
// view navigate to the file and lose the page. These window-wide handlers run after every drop zone and cancel
// what none of them took.

let installed = false;
// A drag that began on the page (a picture, a selection) is the page's own business.
let draggingFromPage = false;

function carriesFiles(event: DragEvent): boolean {
  const types = event.dataTransfer?.types;
  if (!types) return false;
  for (let i = 0; i < types.length; i++) if (types[i] === "Files") return true;
  return false;
}

function guard(event: DragEvent): void {
  if (event.defaultPrevented || draggingFromPage || !carriesFiles(event)) return;
  event.preventDefault();
  if (event.dataTransfer) event.dataTransfer.dropEffect = "none";
}

export function installFileDropGuard(): void {
  if (installed || typeof window === "undefined") return;
  installed = true;
  window.addEventListener("dragstart", () => {
    draggingFromPage = true;
  });
  window.addEventListener("dragend", () => {
    draggingFromPage = false;
  });
  window.addEventListener("dragover", guard);
  window.addEventListener("drop", (event) => {
    guard(event);
    draggingFromPage = false;
  });
}
