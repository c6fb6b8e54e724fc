export * from "./notification-batches";
export * from "./notification-preferences";
export * from "./pass";
