import { describe, expect, it } from "vitest";
import { progressReport, TREND_WEEKS } from "../../../src/screens/progress";
import { area, item } from "../../support/fixtures";

// Wednesday 2026-03-11, 12:00 UTC; the company is in Stockholm (UTC+1 in March before the clock change).
const NOW = Date.UTC(2026, 2, 11, 12, 0, 0);
const H = 3_600_000;
const ago = (hours: number) => new Date(NOW - hours * H).toISOString();
const areas = [area("billing", { name: "Billing" }), area("it", { name: "IT" })];

describe("progressReport", () => {
  it("counts the last seven days, what is open, what is late, and lists finished and waiting work in order", () => {
    const items = [
      item("new-open", { createdAt: ago(2), state: "open", areaId: "billing", dueAt: ago(1), dueIsInferred: false }),
      item("old-open", {
        createdAt: ago(24 * 20),
        state: "snoozed",
        areaId: "it",
        dueAt: ago(-48),
        dueIsInferred: false,
      }),
      item("done-now", { createdAt: ago(24 * 9), state: "done", closedAt: ago(3), areaId: "billing" }),
      item("done-old", { createdAt: ago(24 * 12), state: "done", closedAt: ago(24 * 8), areaId: "billing" }),
      item("stray", { createdAt: ago(24 * 30), state: "open", areaId: "gone" }),
      item("future", { createdAt: ago(-5), state: "open", areaId: "billing" }),
    ];
    const r = progressReport(items, areas, NOW, "Europe/Stockholm");
    expect({ opened: r.opened, finished: r.finished, openNow: r.openNow, overdue: r.overdue }).toEqual({
      opened: 1,
      finished: 1,
      openNow: 4,
      overdue: 1,
    });
    expect(r.recent.map((i) => i.id)).toEqual(["done-now", "done-old"]);
    expect(r.waiting.map((i) => i.id)).toEqual(["stray", "old-open", "new-open", "future"]);
    // Open work per subject; a subject this person does not see counts as not sorted, after the others.
    expect(r.subjects.map((s) => [s.areaId, s.name, s.open, s.finished])).toEqual([
      ["billing", "Billing", 2, 1],
      ["it", "IT", 1, 0],
      [null, "", 1, 0],
    ]);
  });

  it("buckets weeks from Monday in the company's zone, oldest first, leaving out anything older", () => {
    const weeks = progressReport([], areas, NOW, "Europe/Stockholm").weeks.map((w) => w.start);
    expect(weeks).toHaveLength(TREND_WEEKS);
    expect(weeks.at(-1)).toBe("2026-03-09");
    expect(weeks[0]).toBe("2026-01-19");

    const items = [
      // Sunday 23:30 UTC is already Monday in Stockholm: this week.
      item("edge", { createdAt: new Date(Date.UTC(2026, 2, 8, 23, 30)).toISOString(), state: "open" }),
      // Sunday 22:30 UTC is still Sunday there: last week; finished this week.
      item("before", {
        createdAt: new Date(Date.UTC(2026, 2, 8, 22, 30)).toISOString(),
        state: "done",
        closedAt: ago(1),
      }),
      item("ancient", { createdAt: ago(24 * 7 * 20), state: "done", closedAt: ago(24 * 7 * 19) }),
    ];
    const r = progressReport(items, areas, NOW, "Europe/Stockholm");
    expect(r.weeks.slice(-2)).toEqual([
      { start: "2026-03-02", opened: 1, finished: 0 },
      { start: "2026-03-09", opened: 1, finished: 1 },
    ]);
    expect(r.weeks.reduce((n, w) => n + w.opened + w.finished, 0)).toBe(3);
  });
});
