// Suites that need the service's development port (or the preview port) wait while another run holds it.
export async function onServicePort<T>(start: () => Promise<T>, attempts = 100): Promise<T> {
  for (let attempt = 0; ; attempt++) {
    try {
      return await start();
    } catch (error) {
      if (attempt >= attempts || (error as { code?: string }).code !== "EADDRINUSE") throw error;
      await new Promise((r) => setTimeout(r, 1000));
    }
  }
}
