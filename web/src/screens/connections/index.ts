// Connections: the AI-app consent page, the Connections place with its agents section, the directory step and
// the Outlook daily check.
export { ConnectAiApp } from "./ConnectAiApp";
export { ConnectionsAgents, AGENTS_ANCHOR, type AgentsStore, type ConnectionsAgentsProps } from "./ConnectionsAgents";
export { ConnectionsPage, type ConnectionsPageProps } from "./ConnectionsPage";
export { ConnectionsPlace, type ConnectionsPlaceProps } from "./ConnectionsPlace";
export { OutlookReview, useOutlookReviewCount, type OutlookReviewProps } from "./outlook";
export { ConnectCompanyStep, type ConnectCompanyStepProps } from "./ConnectCompanyStep";
