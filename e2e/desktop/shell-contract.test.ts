// The shell itself answers the storage commands as the contract table says, through the page's bridge: the table the
// storage fake and the browser's test bridge are held to.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { runCase, sendPageEvents, STORAGE_CONTRACT, type ShellBackend } from "../../web/test/support/shell-contract";
import { Driver } from "./harness";

describe("the shell contract, against the shell", () => {
  let driver: Driver | undefined;
  let shell: ShellBackend;
  beforeAll(async () => {
    driver = await Driver.launch([], { ORVANET_PERF: undefined });
    // Each call is made in the page and comes back as data, so a refusal keeps its own sentence.
    shell = {
      async invoke(command, args) {
        const reply = await driver!.run<{ ok: true; value: unknown } | { ok: false; error: unknown }>(
          `const [command, callArgs] = args;
           try { return { ok: true, value: await window.__ORVANET_IPC__.invoke(command, callArgs) }; }
           catch (e) { return { ok: false, error: e }; }`,
          command,
          args,
        );
        if (!reply.ok) throw reply.error;
        return reply.value;
      },
    };
  });
  afterAll(async () => {
    await driver?.quit();
  });

  it("takes every event the page sends", async () => {
    const emit = async (event: string) => {
      const reply = await driver!.run<{ ok: true; value: unknown } | { ok: false; error: unknown }>(
        `try { return { ok: true, value: await window.__ORVANET_IPC__.emit(args[0]) }; }
         catch (e) { return { ok: false, error: e }; }`,
        event,
      );
      if (!reply.ok) throw reply.error;
      return reply.value ?? undefined;
    };
    const { got, want } = await sendPageEvents(emit);
    expect(got).toEqual(want);
  });

  it.each(STORAGE_CONTRACT.map((c, i) => [c.name, c, i] as const))("%s", async (_, c, i) => {
    const { got, want } = await runCase(shell, c, `contract-${process.pid}-${i}-`);
    expect(got).toEqual(want);
  });
});
