// Connections: the AI-app consent page and the agents list.
export { ConnectAiApp } from "./ConnectAiApp";
export { ConnectionsAgents, type ConnectionsAgentsProps } from "./ConnectionsAgents";
export { useOutlookReviewCount } from "./outlook";
export { ConnectCompanyStep, type ConnectCompanyStepProps } from "./ConnectCompanyStep";
