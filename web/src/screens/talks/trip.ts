// A wrap-up's created work, travelled stop by stop (the journey's own types).
export type { TalkTrip, TalkTripStop } from "../../core/journey";
