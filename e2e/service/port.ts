// Suites that need the service's development port (or the preview port) wait while another run holds it; a port
// still taken after that fails the suite, naming the port, rather than letting its tests pass unrun.
export async function onServicePort<T>(start: () => Promise<T>, attempts = 100): Promise<T> {
  for (let attempt = 0; ; attempt++) {
    try {
      return await start();
    } catch (error) {
      const taken = error as { code?: string; address?: string; port?: number };
      if (taken.code !== "EADDRINUSE") throw error;
      if (attempt >= attempts) {
        const where = taken.port === undefined ? "The port" : `Port ${taken.port} on ${taken.address ?? "localhost"}`;
        throw new Error(
          `${where} stayed taken for ${attempts} s: another program or test run holds it. Stop it and run the tests again.`,
          { cause: error },
        );
      }
      await new Promise((r) => setTimeout(r, 1000));
    }
  }
}
