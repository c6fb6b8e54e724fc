// Domain rules shared by the client and the local service. No DOM, no dependencies.
export {};
export * from "./records";
export * from "./zones";
export * from "./queue";
export * from "./delivery";
export * from "./item-rules";
export * from "./links";
export * from "./languages";
export * from "./ranking";
export * from "./subjects";
export * from "./suggestions";
export * from "./text-type";
