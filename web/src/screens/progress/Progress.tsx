// The Progress page: how work moved over the last weeks, per subject, and the finished and waiting work to open.
// Opening asks the service for the item first, so the page shows what is current; offline it says why not.
import type { Item } from "@orvanet/shared";
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import { copy, getLanguage } from "../../copy";
import type { State } from "../../core/state";
import { Button, EmptyState, Icon, Notice, Panel, Page, ProgressLine, VirtualList, cx } from "../../ui";
import { Tabs } from "../../ui/frame";
import { progressReport, type ProgressReport, type WeekFigures } from "./report";
import "./progress.css";
import { failureText } from "../../core/api";

export interface ProgressProps {
  token: string | null;
  /** Company id and person id joined by a colon. */
  account: string | null;
  timezone: string;
  /** Changes when the cursor, people or subjects change: the figures are counted again then. */
  revision: string;
  online: boolean;
  /** Connecting outside tools; absent for people who may not. */
  onConnect?: () => void;
  /** Opens the item; resolves false when it could not be opened because something changed meanwhile. */
  onOpen: (itemId: string, signal: AbortSignal) => Promise<boolean>;
  /** The work this person may see. */
  state: Pick<State, "items" | "areas" | "people" | "meId">;
  /** The controller's clock (ISO). */
  now: string;
}

const formats = new Map<string, Intl.DateTimeFormat>();
function dayText(t: number | string, timezone: string, withYear = false): string {
  const language = getLanguage();
  const key = `${language}|${timezone}|${withYear}`;
  let format = formats.get(key);
  if (!format) {
    const options: Intl.DateTimeFormatOptions = {
      day: "numeric",
      month: "short",
      ...(withYear ? { year: "numeric" } : {}),
    };
    try {
      format = new Intl.DateTimeFormat(language, { ...options, timeZone: timezone });
    } catch {
      format = new Intl.DateTimeFormat(language, options);
    }
    formats.set(key, format);
  }
  return format.format(new Date(t));
}

/** A week's start date ("YYYY-MM-DD") as a day of the calendar, read at noon UTC so no zone moves it. */
const weekStart = (date: string) => `${date}T12:00:00Z`;

function Bar({ value, max, tone }: { value: number; max: number; tone: "opened" | "finished" }) {
  const ref = useRef<HTMLSpanElement>(null);
  useLayoutEffect(() => {
    ref.current?.style.setProperty("--share", String(max > 0 ? value / max : 0));
  }, [value, max]);
  return <span ref={ref} className={cx("progress-bar", `progress-bar--${tone}`)} aria-hidden="true" />;
}

function Trend({ weeks }: { weeks: WeekFigures[] }) {
  const max = Math.max(1, ...weeks.flatMap((w) => [w.opened, w.finished]));
  return (
    <Panel title={copy.progress.trendTitle} className="progress-trend">
      <ul className="progress-trend__weeks">
        {weeks.map((week) => {
          const label = dayText(weekStart(week.start), "UTC");
          return (
            <li
              key={week.start}
              className="progress-trend__week"
              aria-label={copy.progress.weekFigures(copy.progress.weekOf(label), week.opened, week.finished)}
            >
              <span className="progress-trend__bars">
                <Bar value={week.opened} max={max} tone="opened" />
                <Bar value={week.finished} max={max} tone="finished" />
              </span>
              <span className="progress-trend__label" aria-hidden="true">
                {label}
              </span>
            </li>
          );
        })}
      </ul>
      <p className="progress-trend__legend" aria-hidden="true">
        <span className="progress-key progress-key--opened" />
        {copy.progress.trendOpened}
        <span className="progress-key progress-key--finished" />
        {copy.progress.trendFinished}
      </p>
    </Panel>
  );
}

/** The weekly trend alone, as the Subjects overview carries it. */
export function ProgressTrends({
  state,
  now,
  timezone,
}: {
  state: Pick<ProgressProps["state"], "items" | "areas">;
  now: string;
  timezone: string;
}) {
  const nowMs = Date.parse(now);
  const hour = now.slice(0, 13);
  const weeks = useMemo(
    () => progressReport(state.items, state.areas, Number.isFinite(nowMs) ? nowMs : Date.now(), timezone).weeks,
    [state.items, state.areas, timezone, hour], // eslint-disable-line react-hooks/exhaustive-deps
  );
  return <Trend weeks={weeks} />;
}

function Figures({ report }: { report: ProgressReport }) {
  const entries: [string, number, string?][] = [
    [copy.progress.opened, report.opened],
    [copy.progress.finished, report.finished],
    [copy.progress.openNow, report.openNow],
    [copy.progress.overdue, report.overdue, report.overdue > 0 ? "progress-figure--alert" : undefined],
  ];
  return (
    <dl className="progress-figures">
      {entries.map(([label, value, extra]) => (
        <div key={label} className={cx("progress-figure", extra)}>
          <dt className="progress-figure__label">{label}</dt>
          <dd className="progress-figure__value">{value}</dd>
        </div>
      ))}
    </dl>
  );
}

function Subjects({ report }: { report: ProgressReport }) {
  if (report.subjects.length === 0) return null;
  return (
    <Panel title={copy.progress.bySubject} flush className="progress-subjects">
      <table className="progress-table">
        <thead>
          <tr>
            <th scope="col">{copy.progress.subject}</th>
            <th scope="col" className="progress-table__number">
              {copy.progress.openColumn}
            </th>
            <th scope="col" className="progress-table__number">
              {copy.progress.finishedColumn}
            </th>
          </tr>
        </thead>
        <tbody>
          {report.subjects.map((s) => (
            <tr key={s.areaId ?? ""}>
              <th scope="row" className={cx("progress-table__subject", s.areaId === null && "ui-muted")}>
                {s.areaId === null ? copy.progress.noSubject : s.name}
              </th>
              <td className="progress-table__number">{s.open}</td>
              <td className="progress-table__number">{s.finished}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </Panel>
  );
}

export function Progress(props: ProgressProps) {
  const { state, timezone, revision, onOpen, online } = props;
  const nowMs = Date.parse(props.now);
  // Counted again when the work, the record's revision, the zone or the hour changes, not on every clock tick.
  const hour = props.now.slice(0, 13);
  const report = useMemo(
    () => progressReport(state.items, state.areas, Number.isFinite(nowMs) ? nowMs : Date.now(), timezone),
    [revision, state.items, state.areas, timezone, hour], // eslint-disable-line react-hooks/exhaustive-deps
  );
  const names = useMemo(() => new Map(state.people.map((p) => [p.id, p.name])), [state.people]);
  const areaNames = useMemo(() => new Map(state.areas.map((a) => [a.id, a.name])), [state.areas]);
  const [tab, setTab] = useState<"recent" | "waiting">("recent");
  const [opening, setOpening] = useState<string | null>(null);
  const [failure, setFailure] = useState<string | null>(null);
  const running = useRef<AbortController | null>(null);
  useEffect(() => () => running.current?.abort(), []);

  const open = async (itemId: string) => {
    running.current?.abort();
    const controller = new AbortController();
    running.current = controller;
    setOpening(itemId);
    setFailure(null);
    try {
      // The record may move on while the answer travels; one more try takes the newer record.
      let opened = await onOpen(itemId, controller.signal);
      if (!opened && !controller.signal.aborted) opened = await onOpen(itemId, controller.signal);
      if (!opened && !controller.signal.aborted) setFailure(copy.progress.changed);
    } catch (error) {
      if (!controller.signal.aborted) setFailure(failureText(error, copy.ui.failed));
    } finally {
      if (running.current === controller) {
        running.current = null;
        setOpening(null);
      }
    }
  };

  const row = (item: Item, finished: boolean) => {
    const when = finished ? (item.closedAt ?? item.updatedAt) : item.createdAt;
    const subject = item.areaId ? areaNames.get(item.areaId) : undefined;
    const sender = names.get(item.senderId) ?? copy.shell.someone;
    return (
      <button
        type="button"
        className={cx("progress-row", opening === item.id && "progress-row--opening")}
        aria-busy={opening === item.id || undefined}
        onClick={() => void open(item.id)}
      >
        <span className="progress-row__title">{item.body}</span>
        <span className="progress-row__meta">
          {subject ? <span className="progress-row__subject">{subject}</span> : null}
          <span>{item.senderId === state.meId ? copy.progress.byYou : copy.progress.byPerson(sender)}</span>
          <span>
            {finished
              ? copy.progress.finishedOn(dayText(when, timezone, true))
              : copy.progress.openSince(dayText(when, timezone, true))}
          </span>
        </span>
      </button>
    );
  };

  const list = (items: Item[], finished: boolean) => (
    <div className="progress-list">
      <VirtualList
        label={copy.progress.listLabel}
        items={items}
        getKey={(item) => item.id}
        estimateSize={64}
        renderItem={(item) => row(item, finished)}
        empty={
          finished ? (
            <EmptyState
              compact
              title={copy.progress.noneFinished}
              description={copy.progress.noneFinishedHint}
              icon={<Icon name="success" size={24} />}
            />
          ) : (
            <EmptyState
              compact
              title={copy.progress.noneOpen}
              description={copy.progress.noneOpenHint}
              icon={<Icon name="inbox" size={24} />}
            />
          )
        }
      />
    </div>
  );

  const nothing = state.items.length === 0;
  return (
    <Page title={copy.progress.title} subtitle={copy.progress.subtitle} className="progress-page">
      <div className="progress-page__body">
        {online ? null : (
          <Notice tone="warning" live={false}>
            {copy.progress.offlineNote}
          </Notice>
        )}
        {failure ? (
          <Notice tone="error" onDismiss={() => setFailure(null)}>
            {failure}
          </Notice>
        ) : null}
        {opening ? <ProgressLine label={copy.progress.opening} /> : null}
        {nothing ? (
          <EmptyState
            title={copy.progress.emptyTitle}
            description={copy.progress.emptyHint}
            icon={<Icon name="clock" size={24} />}
            actions={
              props.onConnect ? (
                <Button icon={<Icon name="external" />} onClick={props.onConnect}>
                  {copy.progress.connectTools}
                </Button>
              ) : undefined
            }
          />
        ) : (
          <>
            <Figures report={report} />
            <div className="progress-page__columns">
              <Trend weeks={report.weeks} />
              <Subjects report={report} />
            </div>
            <Tabs
              label={copy.progress.listLabel}
              value={tab}
              onValueChange={(value) => setTab(value === "waiting" ? "waiting" : "recent")}
              className="progress-tabs"
              tabs={[
                {
                  value: "recent",
                  label: copy.progress.recentTab,
                  extra: <span className="ui-muted">{report.recent.length}</span>,
                  content: list(report.recent, true),
                },
                {
                  value: "waiting",
                  label: copy.progress.waitingTab,
                  extra: <span className="ui-muted">{report.waiting.length}</span>,
                  content: list(report.waiting, false),
                },
              ]}
            />
          </>
        )}
      </div>
    </Page>
  );
}
