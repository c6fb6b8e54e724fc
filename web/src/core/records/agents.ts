// Agent records the state store keeps from a pull; only `itemId` is read here, the rest passes through.

export interface AgentRunSummary {
  itemId: string;
  [field: string]: unknown;
}
