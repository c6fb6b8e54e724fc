// Domain rules shared by the client and the local service. No DOM, no dependencies.
export {};
export * from "./records";
