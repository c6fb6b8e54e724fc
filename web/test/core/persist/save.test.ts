import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { State } from "../../../src/core/state";
import {
  freshPersist,
  lastRecord,
  NOW,
  ORIGIN,
  SESSION,
  settle,
  state,
  type Harness,
} from "../../support/persist-fixtures";
import { EVENTS } from "../../../src/shell/commands";

let h: Harness;

beforeEach(async () => {
  vi.useFakeTimers({ now: NOW });
  h = await freshPersist();
});
afterEach(() => vi.useRealTimers());

/** Advances the clock in steps so the fake shell's answers land between timers. */
async function advance(ms: number): Promise<void> {
  await vi.advanceTimersByTimeAsync(ms);
  await settle();
}

/** When each write was asked for, in ms since the test began. */
function writeTimes(): number[] {
  return h.shell.calls.filter((c) => c.command === "secure_store_write").map((c) => c.at - NOW);
}

describe("write chain", () => {
  it("writes in call order, each with the state of its call, one after the other", async () => {
    const release = h.shell.holdNext("secure_store_write");
    const first = h.persist.save(state({ companyName: "one" }), 1);
    const second = h.persist.save(state({ companyName: "two" }), 2);
    await settle();
    expect(h.shell.calls.filter((c) => c.command === "secure_store_write")).toHaveLength(1);
    release();
    await Promise.all([first, second]);
    expect(h.shell.writes().map((t) => (JSON.parse(t) as { companyName: string }).companyName)).toEqual(["one", "two"]);
    expect(h.shell.storeOf(h.namespace)).toContain('"cursor":2');
  });

  it("saves asked for while a write runs wait as one, written once with the newest state, and all settle with it", async () => {
    const release = h.shell.holdNext("secure_store_write");
    const saves = ["one", "two", "three", "four"].map((name, i) => h.persist.save(state({ companyName: name }), i));
    await settle();
    release();
    await Promise.all(saves);
    const names = (namespace: string) =>
      h.shell.writes(namespace).map((t) => (JSON.parse(t) as { companyName: string }).companyName);
    expect(names(h.namespace)).toEqual(["one", "four"]);
    expect(h.shell.storeOf(h.namespace)).toContain('"cursor":3');
    expect(h.persist.getStorageStatus()).toBe("saved");

    // One for another workspace keeps its place between them; the first one's later saves go after it.
    const other = h.scopes.workspaceScope(ORIGIN, { ...SESSION, personId: "p2" }, true);
    const first = h.scopes.workspaceScope(ORIGIN, SESSION, true);
    const hold = h.shell.holdNext("secure_store_write");
    const more = [h.persist.save(state({ companyName: "five" }), 4)];
    more.push(h.persist.save(state({ companyName: "six" }), 5));
    h.persist.configureWorkspace(other);
    more.push(h.persist.save(state({ companyName: "elsewhere" }), 0));
    h.persist.configureWorkspace(first);
    more.push(h.persist.save(state({ companyName: "seven" }), 6), h.persist.save(state({ companyName: "eight" }), 7));
    await settle();
    hold();
    await Promise.all(more);
    expect(h.shell.calls.filter((c) => c.command === "secure_store_write").map((c) => c.args.namespace)).toEqual([
      ...[h.namespace, h.namespace, h.namespace, h.namespace],
      other.namespace,
      h.namespace,
    ]);
    expect(names(h.namespace)).toEqual(["one", "four", "five", "six", "eight"]);
    expect(names(other.namespace)).toEqual(["elsewhere"]);
  });

  it("a refused write refuses every save that waited in it, and the next write goes ahead", async () => {
    const release = h.shell.holdNext("secure_store_write");
    const refuse = h.shell.holdNext("secure_store_write");
    const first = h.persist.save(state({ companyName: "one" }), 1);
    const waited = [
      h.persist.save(state({ companyName: "two" }), 2),
      h.persist.save(state({ companyName: "three" }), 3),
    ];
    const outcomes = Promise.allSettled(waited);
    await settle();
    release();
    await first;
    h.shell.refuseNext("secure_store_write", "Secure storage is busy.");
    refuse();
    expect((await outcomes).map((o) => (o.status === "rejected" ? o.reason : "saved"))).toEqual([
      "Secure storage is busy.",
      "Secure storage is busy.",
    ]);
    await h.persist.save(state({ companyName: "four" }), 4);
    expect(h.shell.writes().map((t) => (JSON.parse(t) as { companyName: string }).companyName)).toEqual([
      "one",
      "three",
      "four",
    ]);
    expect(lastRecord(h).companyName).toBe("four");
    expect(h.persist.getStorageStatus()).toBe("saved");
  });

  it("a refused write does not stop the next; status goes saving, error, saved", async () => {
    h.shell.refuseNext("secure_store_write", "The saved store did not verify.");
    const first = h.persist.save(state(), 1);
    const second = h.persist.save(state(), 2);
    await expect(first).rejects.toBe("The saved store did not verify.");
    await second;
    expect(h.events).toEqual(["saving", "error", "orvanet-storage-error", "saved"]);
    expect(h.persist.getStorageStatus()).toBe("saved");
  });

  it("tells its listeners of each write that reached the disk, and of no refused one", async () => {
    const heard: number[] = [];
    const stop = h.persist.onRecordSaved(() => heard.push(lastRecord(h).cursor as number));
    h.shell.refuseNext("secure_store_write", "No space left on the device.");
    await expect(h.persist.save(state(), 1)).rejects.toBe("No space left on the device.");
    expect(heard).toEqual([]);
    await h.persist.save(state(), 2);
    stop();
    await h.persist.save(state(), 3);
    expect(heard).toEqual([2]);
  });

  it("refuses a state that cannot make a whole record, and keeps what is stored", async () => {
    h.shell.seed(h.namespace, "kept");
    // One that cannot be built at all, and one built without a list a record must have.
    for (const incomplete of [{ items: undefined }, { events: undefined }, { people: "p1" }]) {
      await expect(h.persist.save(state(incomplete as never), 0)).rejects.toThrow(
        "Refusing to overwrite saved work with incomplete data.",
      );
    }
    expect(h.shell.writes()).toEqual([]);
    expect(h.shell.storeOf(h.namespace)).toBe("kept");
    expect(h.persist.getStorageStatus()).toBe("error");
  });

  it("writes into the scope current at the call, whatever is configured afterwards", async () => {
    const release = h.shell.holdNext("secure_store_write");
    const pending = h.persist.save(state(), 0);
    h.persist.configureWorkspace(h.scopes.workspaceScope(ORIGIN, null, true));
    release();
    await pending;
    expect(h.shell.calls[0]!.args.namespace).toBe(h.namespace);
  });
});

describe("before the workspace is configured", () => {
  it("refuses to read or write, so the legacy record is never overwritten", async () => {
    h = await freshPersist({ configure: false });
    const legacy = h.scopes.LEGACY_NAMESPACE;
    h.shell.seed(legacy, "legacy record");
    await expect(h.persist.save(state(), 0)).rejects.toThrow();
    await expect(h.persist.load()).rejects.toThrow();
    await expect(h.persist.saveDraftSoon(() => state())).rejects.toThrow();
    await advance(1000);
    expect(h.shell.calls).toEqual([]);
    expect(h.events).toEqual([]);
  });
});

describe("autosave", () => {
  it("ten changes 100 ms apart give one write, 400 ms after the last", async () => {
    let current = state();
    let dispose = () => {};
    for (let change = 0; change < 10; change++) {
      dispose();
      current = state({ cursor: change });
      dispose = h.persist.autosave(
        () => current,
        () => current.cursor,
      );
      await advance(100);
    }
    await advance(1000);
    expect(writeTimes()).toEqual([1300]);
    expect(lastRecord(h).cursor).toBe(9);
    dispose();
  });

  it("retries every 2 s with the state as it is then, until it succeeds or is disposed", async () => {
    h.shell.refuseNext("secure_store_write", "Secure storage is busy.");
    h.shell.refuseNext("secure_store_write", "Secure storage is busy.");
    let current = state({ companyName: "first" });
    const dispose = h.persist.autosave(
      () => current,
      () => 7,
    );
    await advance(400);
    current = state({ companyName: "later" });
    await advance(6000);
    expect(writeTimes()).toEqual([400, 2400, 4400]);
    expect(lastRecord(h).companyName).toBe("later");
    dispose();

    h.shell.refuseNext("secure_store_write", "Secure storage is busy.");
    current = state({ companyName: "again" });
    const second = h.persist.autosave(
      () => current,
      () => 7,
    );
    await advance(400);
    second();
    await advance(6000);
    expect(writeTimes()).toHaveLength(4);
  });

  it("does not write again a state the last write put on disk, and writes it while another write runs or failed", async () => {
    const saved = state({ companyName: "saved" });
    await h.persist.save(saved, 3);
    const autosaveOf = async (current: State, cursor: number) => {
      const dispose = h.persist.autosave(
        () => current,
        () => cursor,
      );
      await advance(400);
      dispose();
    };
    await autosaveOf(saved, 3);
    expect(h.shell.writes()).toHaveLength(1);
    // Another cursor, or another state with the same content, is written.
    await autosaveOf(saved, 4);
    await autosaveOf(state({ companyName: "saved" }), 4);
    expect(h.shell.writes()).toHaveLength(3);

    const kept = state({ companyName: "kept" });
    await h.persist.save(kept, 0);
    const release = h.shell.holdNext("secure_store_write");
    const other = h.persist.save(state({ companyName: "other" }), 0);
    await autosaveOf(kept, 0);
    release();
    await other;
    await settle();
    expect(lastRecord(h).companyName).toBe("kept");

    h.shell.refuseNext("secure_store_write", "Secure storage is busy.");
    await expect(h.persist.save(kept, 0)).rejects.toBe("Secure storage is busy.");
    await autosaveOf(kept, 0);
    expect(h.shell.writes()).toHaveLength(8);
    expect(h.persist.getStorageStatus()).toBe("saved");
  });

  it("hiding or leaving the page while the timer runs saves at once", async () => {
    const current = state();
    const dispose = h.persist.autosave(
      () => current,
      () => 0,
    );
    document.dispatchEvent(new Event("visibilitychange"));
    await settle();
    expect(h.shell.writes()).toHaveLength(1);
    window.dispatchEvent(new Event("beforeunload"));
    await advance(1000);
    expect(h.shell.writes()).toHaveLength(1);
    dispose();
  });
});

describe("draft saves", () => {
  it("typing every 50 ms writes at 600 and 1,200 ms, and once 200 ms after the pause", async () => {
    let current = state();
    const getter = () => current;
    for (let t = 0; t < 1500; t += 50) {
      current = state({
        composerDrafts: {
          [`${ORIGIN}:c1:p1`]: { body: "x".repeat(t / 50 + 1), urgent: false, due: "auto", files: [] },
        },
      } as never);
      void h.persist.saveDraftSoon(getter).catch(() => {});
      await advance(50);
    }
    await advance(1000);
    expect(writeTimes()).toEqual([600, 1200, 1450 + 200]);
  });

  it("a save of the very state the draft getter returns takes the draft over", async () => {
    const current = state();
    const getter = () => current;
    const waiting = h.persist.saveDraftSoon(getter);
    await h.persist.save(current, 3);
    await waiting;
    await advance(1000);
    expect(h.shell.writes()).toHaveLength(1);
    expect(h.persist.getStorageStatus()).toBe("saved");
  });

  it("a save of another state leaves the draft waiting and the status saving", async () => {
    let current = state();
    const getter = () => current;
    const waiting = h.persist.saveDraftSoon(getter);
    await h.persist.save(state({ companyName: "other" }), 0);
    expect(h.persist.getStorageStatus()).toBe("saving");
    current = state({ companyName: "draft" });
    await h.persist.flushDraftSave(getter);
    await waiting;
    expect(lastRecord(h).companyName).toBe("draft");
    expect(h.persist.getStorageStatus()).toBe("saved");
  });

  it("a failed draft save rejects its waiters", async () => {
    h.shell.refuseNext("secure_store_write", "The encrypted store disappeared.");
    const waiting = h.persist.saveDraftSoon(() => state());
    const outcome = waiting.then(
      () => "resolved",
      (e: unknown) => e,
    );
    await advance(200);
    expect(await outcome).toBe("The encrypted store disappeared.");
    expect(h.persist.getStorageStatus()).toBe("error");
  });

  it("configuring another workspace closes waiting drafts without writing them", async () => {
    const waiting = h.persist.saveDraftSoon(() => state());
    h.persist.configureWorkspace(h.scopes.workspaceScope(ORIGIN, null, true));
    await expect(waiting).rejects.toThrow("The draft workspace was closed.");
    await advance(1000);
    expect(h.shell.writes()).toEqual([]);
  });

  it("flushDraftSave without a waiting draft settles as the last write did", async () => {
    h.shell.refuseNext("secure_store_write", "Secure storage is busy.");
    const failed = h.persist.save(state(), 0).catch(() => {});
    await expect(h.persist.flushDraftSave(() => state())).rejects.toBe("Secure storage is busy.");
    await failed;
    await h.persist.save(state(), 0);
    await expect(h.persist.flushDraftSave(() => state())).resolves.toBeUndefined();
  });
});

describe("page guards", () => {
  const leave = () => {
    const event = new Event("beforeunload", { cancelable: true });
    window.dispatchEvent(event);
    return event.defaultPrevented;
  };

  it("asks to confirm leaving while a draft waits, and starts writing it", async () => {
    void h.persist.saveDraftSoon(() => state()).catch(() => {});
    expect(leave()).toBe(true);
    await settle();
    expect(h.shell.writes()).toHaveLength(1);
  });

  it("asks while a write runs or failed, not once saved", async () => {
    const release = h.shell.holdNext("secure_store_write");
    const pending = h.persist.save(state(), 0);
    expect(leave()).toBe(true);
    release();
    await pending;
    expect(leave()).toBe(false);
  });

  it("hiding the page writes waiting drafts at once", async () => {
    void h.persist.saveDraftSoon(() => state()).catch(() => {});
    vi.spyOn(document, "visibilityState", "get").mockReturnValue("hidden");
    document.dispatchEvent(new Event("visibilitychange"));
    await settle();
    expect(h.shell.writes()).toHaveLength(1);
    vi.restoreAllMocks();
  });
});

describe("quitting", () => {
  it("answers the shell's quit request once the last save has settled, starting waiting saves first", async () => {
    const current = state({ companyName: "last" });
    const dispose = h.persist.autosave(
      () => current,
      () => 0,
    );
    const release = h.shell.holdNext("secure_store_write");
    await settle();
    h.shell.fire(EVENTS.quitRequested);
    await settle();
    expect(h.shell.emitted).toEqual([]);
    release();
    await settle();
    expect(h.shell.emitted).toEqual([{ event: EVENTS.quitReady, payload: { saved: true } }]);
    expect(lastRecord(h).companyName).toBe("last");
    dispose();
  });

  it("answers also when the save fails", async () => {
    h.shell.refuseNext("secure_store_write", "Secure storage is busy.");
    void h.persist.saveDraftSoon(() => state()).catch(() => {});
    await settle();
    h.shell.fire(EVENTS.quitRequested);
    await settle();
    expect(h.shell.emitted).toEqual([{ event: EVENTS.quitReady, payload: { saved: false } }]);
  });
});
