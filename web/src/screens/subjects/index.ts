// Subjects and onboarding: the introduction and the step in which a newcomer says where they fit.
export { FirstRun, type FirstRunProps } from "./FirstRun";
export { PlacementStep, type PlacementStepProps } from "./PlacementStep";
