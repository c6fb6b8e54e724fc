// The client's half of the service's API. The device's sign-ins are in core/session.
export * from "./types";
export { apiBase, clientName, connectedOnly, setTransport, setRequestBase } from "./config";
export {
  AnswerTooLarge,
  ApiError,
  apiRequest,
  checkReachableAhead,
  failureText,
  finalRefusal,
  request,
  reachable,
  reachableNow,
  revoke,
} from "./request";
export type { RequestInit } from "./request";
export * from "./endpoints";
export * from "./direct";
export { sessionClient, type SessionAccount, type SessionClient } from "./client";
export * from "./company";
export { fetchItem, ITEM_PATH_ID } from "./item";
export * from "./signin";
export { trackFunnel } from "./funnel";
