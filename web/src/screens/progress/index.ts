// The Progress page and its figures.
export { Progress, ProgressTrends, type ProgressProps } from "./Progress";
export { ProgressPlace, type ProgressPlaceProps } from "./ProgressPlace";
export { progressReport, TREND_WEEKS, type ProgressReport, type SubjectFigures, type WeekFigures } from "./report";
