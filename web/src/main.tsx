// Boot: render the client and tell the shell once the first frame is painted.
import { createRoot } from "react-dom/client";
import { hostBridge } from "./bridge";

function Shell() {
  return <main aria-label="Orvanet" />;
}

const root = document.getElementById("root");
if (root) createRoot(root).render(<Shell />);

requestAnimationFrame(() => {
  void hostBridge()?.emit("ready").catch(() => {});
});
