// Ask AI.
export { AskPanel, type AskPanelProps } from "./AskPanel";
