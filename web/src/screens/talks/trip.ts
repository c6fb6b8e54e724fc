// A wrap-up's created work, travelled stop by stop.

export interface TalkTripStop {
  itemId: string;
  areaId: string;
  text: string;
}

export interface TalkTrip {
  talkId?: string;
  externalWrapupId?: string;
  finished: boolean;
  stops: TalkTripStop[];
}
