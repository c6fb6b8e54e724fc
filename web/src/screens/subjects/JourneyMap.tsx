// What the map shows while work travels: the route from the sender (or the wrap-up) through the subject's parents
// to the subject, a chip that travels along it, the subject waiting or glowing when it lands, the finale of every
// subject that received work, and the sender's choices while the request is held.
import { useEffect, useLayoutEffect, useRef, useState, type ReactNode } from "react";
import type { Area, Item } from "@orvanet/shared";
import { subjectPath } from "@orvanet/shared";
import { copy } from "../../copy";
import { Button, Icon, Notice, ProgressLine, cx } from "../../ui";
import { failureText } from "../../core/api";

/** What the map shows while a sent request or a wrap-up's task travels. */
export interface MapJourney {
  /** The travelling item; null while nothing travels (a held trip, the finale, reduced motion, an ask). */
  itemId: string | null;
  /** A new token restarts the travel. */
  token: string | number;
  /** False: the subject does not pulse when the work arrives. */
  ping?: boolean;
  /** The tree holds still (no scrolling, no filtering) while a trip runs. */
  locked?: boolean;
  /** Every subject that received work, in order: they glow together at the end of a trip. */
  finale?: readonly string[];
  /** The travelling chip (the task's text); the item's text when absent. */
  chip?: ReactNode;
  /** `route`: the route is framed from the wrap-up. */
  framing?: "route";
  /** The travelling work reached its subject. */
  onLanded?: () => void;
  /** The subject the work travels to (or waits in); the item's own subject when absent. */
  areaId?: string | null;
  /** The subject waits for a person (an ask). */
  waiting?: boolean;
  choices?: { areaIds: string[]; onChoose: (areaId: string) => void; kind: "fit" | "any" };
  searching?: boolean;
  suggest?: {
    name?: string;
    onAccept: (ownerIds: string[]) => void | Promise<unknown>;
    onPickAnother: () => void;
    picking?: boolean;
  };
}

const REDUCED = "(prefers-reduced-motion: reduce)";

/** Whether the window asks for reduced motion, following changes. */
export function useReducedMotion(): boolean {
  const media = () =>
    typeof window !== "undefined" && typeof window.matchMedia === "function" ? window.matchMedia(REDUCED) : null;
  const [reduced, setReduced] = useState(() => media()?.matches === true);
  useEffect(() => {
    const list = media();
    if (!list) return;
    const change = () => setReduced(list.matches);
    list.addEventListener("change", change);
    return () => list.removeEventListener("change", change);
  }, []);
  return reduced;
}

/** The subject a journey points at: the one named, else the travelling item's own. */
export function journeyTarget(journey: MapJourney, items: readonly Item[]): string | null {
  if (journey.areaId !== undefined && journey.areaId !== null) return journey.areaId;
  if (journey.itemId === null) return null;
  return items.find((i) => i.id === journey.itemId)?.areaId ?? null;
}

function ancestry(areas: readonly Area[], areaId: string): Area[] {
  const out: Area[] = [];
  let current = areas.find((a) => a.id === areaId);
  while (current && out.length < 12) {
    out.unshift(current);
    const parent = current.parentId;
    current = parent ? areas.find((a) => a.id === parent) : undefined;
  }
  return out;
}

function Route({ journey, areas, items }: { journey: MapJourney; areas: readonly Area[]; items: readonly Item[] }) {
  const reduced = useReducedMotion();
  const target = journeyTarget(journey, items);
  const stations = target ? ancestry(areas, target) : [];
  const item = journey.itemId !== null ? items.find((i) => i.id === journey.itemId) : undefined;
  const chip = journey.chip ?? item?.body ?? "";
  const travels = target !== null && stations.length > 0 && !journey.waiting;
  const [landed, setLanded] = useState(false);
  const track = useRef<HTMLDivElement>(null);
  const told = useRef<string | null>(null);
  const run = `${journey.token}:${target ?? ""}`;

  useEffect(() => setLanded(false), [run]);
  // Under reduced motion nothing travels: the work is where it belongs at once.
  useEffect(() => {
    if (travels && reduced) arrive();
  }, [run, travels, reduced]);
  useLayoutEffect(() => {
    track.current?.style.setProperty("--journey-stations", String(Math.max(stations.length, 1)));
  }, [stations.length]);

  function arrive() {
    setLanded(true);
    if (told.current === run) return;
    told.current = run;
    journey.onLanded?.();
  }

  const name = target ? (areas.find((a) => a.id === target)?.name ?? "") : "";
  const status = !target
    ? copy.journey.noSubjectYet
    : journey.waiting
      ? copy.journey.waitingIn(name)
      : landed
        ? copy.journey.arrivedIn(name)
        : copy.journey.travellingTo(name);

  return (
    <div
      className="journey-route"
      data-state={journey.waiting ? "waiting" : landed ? "landed" : travels ? "travelling" : "held"}
    >
      <ol
        className="journey-route__stations"
        aria-label={journey.framing === "route" ? copy.journey.tripRouteLabel : copy.journey.routeLabel}
      >
        <li className="journey-route__station journey-route__station--from">
          <span className="journey-route__pill">
            <Icon name={journey.framing === "route" ? "inbox" : "send"} size={14} />
            {journey.framing === "route" ? copy.journey.fromWrapup : copy.journey.fromYou}
          </span>
        </li>
        {stations.map((area, i) => (
          <li
            key={area.id}
            className={cx(
              "journey-route__station",
              i === stations.length - 1 && "journey-route__station--end",
              i === stations.length - 1 &&
                (landed || journey.waiting) &&
                journey.ping !== false &&
                "journey-route__station--ping",
            )}
          >
            <span className="journey-route__pill">
              <span className="ui-truncate">{area.name}</span>
            </span>
          </li>
        ))}
        {!target ? (
          <li className="journey-route__station journey-route__station--unknown">
            <span className="journey-route__pill">{copy.journey.noSubjectYet}</span>
          </li>
        ) : null}
      </ol>
      <div ref={track} className="journey-route__track" aria-hidden="true">
        <span
          key={run}
          className={cx(
            "journey-route__chip",
            travels && !reduced && !landed && "journey-route__chip--travel",
            (landed || (travels && reduced)) && "journey-route__chip--landed",
          )}
          onAnimationEnd={(event) => {
            if (event.target === event.currentTarget) arrive();
          }}
        >
          <span className="ui-truncate">{chip}</span>
        </span>
      </div>
      <p className="journey-route__status">{status}</p>
    </div>
  );
}

export interface JourneyPanelProps {
  journey: MapJourney;
  areas: readonly Area[];
  items: readonly Item[];
}

export function JourneyPanel({ journey, areas, items }: JourneyPanelProps) {
  const [error, setError] = useState<string | null>(null);
  const finale = journey.finale ?? [];
  const shows = journey.itemId !== null || journey.chip !== undefined;
  return (
    <section
      className={cx("journey", journey.locked && "journey--locked")}
      aria-label={journey.framing === "route" ? copy.journey.tripRouteLabel : copy.journey.routeLabel}
    >
      {shows ? <Route journey={journey} areas={areas} items={items} /> : null}
      {finale.length > 0 ? (
        <div className="journey-finale">
          <strong>{copy.journey.finale}</strong>
          <ul className="journey-finale__list">
            {finale.map((areaId) => (
              <li key={areaId} className="journey-finale__subject">
                <Icon name="success" size={14} />
                <span className="ui-truncate">{subjectPath(areas, areaId)}</span>
              </li>
            ))}
          </ul>
        </div>
      ) : null}
      {journey.searching ? <ProgressLine label={copy.map.searching} showLabel /> : null}
      {journey.choices && journey.choices.areaIds.length > 0 ? (
        <div className="ui-stack">
          <strong>{copy.map.chooseWhere}</strong>
          <div className="subjects-journey__choices">
            {journey.choices.areaIds.map((areaId) =>
              areas.some((a) => a.id === areaId) ? (
                <Button key={areaId} size="sm" onClick={() => journey.choices!.onChoose(areaId)}>
                  {copy.map.chooseThis(subjectPath(areas, areaId))}
                </Button>
              ) : null,
            )}
          </div>
        </div>
      ) : null}
      {journey.suggest && !journey.suggest.picking ? (
        <div className="ui-row ui-row--between subjects-journey__suggest">
          <span>{copy.map.suggested(journey.suggest.name ?? "")}</span>
          <span className="ui-row">
            <Button
              size="sm"
              variant="primary"
              onClick={() =>
                void Promise.resolve(journey.suggest!.onAccept([])).catch((e: unknown) => setError(failureText(e)))
              }
            >
              {copy.map.createSuggested}
            </Button>
            <Button size="sm" variant="ghost" onClick={journey.suggest.onPickAnother}>
              {copy.map.pickAnother}
            </Button>
          </span>
        </div>
      ) : null}
      {error ? <Notice tone="error">{error}</Notice> : null}
    </section>
  );
}
