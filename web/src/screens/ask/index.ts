// Ask AI.
export { AskPanel, itemTitle, type AskPanelProps, type AskStore } from "./AskPanel";
export { AskOverlay, askPlaceOf, type AskOverlayProps } from "./AskOverlay";
