// Every text with a count goes through this: see ../plural.ts.
import { pluralFor } from "../plural";

export const plural = pluralFor("es");
