// The frame's tables: which screen each place, overlay and the item page show. Adding a place is one row here.
import type { ReactNode } from "react";
import { copy } from "../../copy";
import type { Overlay, Place } from "./navigation";
import { StandInItem, StandInWork } from "./StandIn";
import type { ScreenProps } from "./types";

export interface PlaceRow {
  id: Place;
  label: () => string;
  render: (props: ScreenProps) => ReactNode;
  /** Shown in the switcher only when this holds; always when absent. */
  shown?: (props: ScreenProps) => boolean;
}

export interface OverlayRow {
  id: Exclude<Overlay, "none">;
  render: (props: ScreenProps) => ReactNode;
}

export const PLACE_TABLE: readonly PlaceRow[] = [
  { id: "queue", label: () => copy.frame.queue, render: (props) => <StandInWork {...props} /> },
  // ---- places (one row each) ----
];

export const OVERLAY_TABLE: readonly OverlayRow[] = [
  // ---- overlays (one row each) ----
];

/** The page of one open item, over everything; null renders nothing for an id not (or no longer) in the store. */
export const ITEM_PAGE: (props: ScreenProps, itemId: string) => ReactNode = (props, itemId) => (
  <StandInItem {...props} itemId={itemId} />
);
