// Item actions: the Box's send path, the queue's and the conversation page's actions, undo-aware and React-free.
export {
  activeSubjects,
  createItemActions,
  type ItemActions,
  type ItemActionsDeps,
  type Reroute,
  type RouteOutcome,
  type Submission,
} from "./item-actions";
export { explicitDue, dueIsAhead } from "./due";
export { attentionEntries, type AttentionEntry } from "./attention";
export { journeyChoices, type JourneyChoices } from "./journey";
export { openProgressItem } from "./progress-item";
