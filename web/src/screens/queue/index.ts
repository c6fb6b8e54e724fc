// My queue, its controls and the sent list.
export { WorkViews, type WorkViewsProps } from "./WorkViews";
export { Queue, UNDO_CLEAR_DELAY_MS, type QueueActions, type QueueProps } from "./Queue";
export { QueueControls, type QueueControlsProps } from "./QueueControls";
export { SentList, sentStatus, type SentListProps, type SentTarget } from "./SentList";
export { arrangeQueue, movedSection, MANUAL_ORDER_LIMIT, type ArrangedQueue } from "./arrange";
export { QueuePlace, workActive, type WorkNav, type WorkScreenProps } from "./QueuePlace";
