// Owner offers for the subject editor.
import type { Controller } from "./controller";

/** 45. While the subject editor is on: the owners the service suggests for its subjects. */
export function useOwnerOffers(_c: Controller): void {}
