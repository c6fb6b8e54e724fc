// The Subjects area: the map, the owner editor, an item in context, the placement line, the company setup,
// the introduction and the step in which a newcomer says where they fit.
export { FirstRun, type FirstRunProps } from "./FirstRun";
export { PlacementStep, type PlacementStepProps } from "./PlacementStep";
export { SubjectWorkspace, type PlacementDecision, type SubjectWorkspaceProps } from "./SubjectWorkspace";
export { JourneyPanel, useReducedMotion, type MapJourney } from "./JourneyMap";
export { RoutingStage, type RoutingStageProps } from "./RoutingStage";
export { OwnershipDirectory, type OwnerOfferEntry, type OwnershipDirectoryProps } from "./OwnershipDirectory";
export { ContextScene, type ContextSceneProps } from "./ContextScene";
export { PlacementQueueLine, type PlacementQueueLineProps } from "./PlacementQueueLine";
export { CompanySetup, type CompanySetupProps } from "./CompanySetup";
export { SubjectsPlace, type SubjectsPlaceProps } from "./SubjectsPlace";
export { createAndChoose, receiptSubjectActions, subjectCreation, type ReceiptCompanyProps } from "./creation";
export { treeRows, type TreeRow } from "./map-model";
