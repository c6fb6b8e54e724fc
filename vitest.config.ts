import { defineConfig } from "vitest/config";

// Unit suites run with `vitest run --project shared --project web --project service`; the browser and desktop
// suites need Chromium or a display and run from scripts/test.
// The unit suites' bound on one test is a hang guard, not a speed check: a two-core machine running the whole
// suite at once must not fail a test that is merely slow to get its turn.
const UNIT_TIMEOUT_MS = 30_000;

export default defineConfig({
  test: {
    projects: [
      { test: { name: "shared", root: "shared", include: ["test/**/*.test.ts"], testTimeout: UNIT_TIMEOUT_MS } },
      {
        test: {
          name: "web",
          root: "web",
          include: ["test/**/*.test.{ts,tsx}"],
          environment: "jsdom",
          setupFiles: ["test/support/setup.ts"],
          testTimeout: UNIT_TIMEOUT_MS,
        },
      },
      {
        test: {
          name: "service",
          root: "e2e",
          // With the local service, the check that a browser or desktop stage fails when it cannot run.
          include: ["service/**/*.test.ts", "stage.test.ts"],
          testTimeout: UNIT_TIMEOUT_MS,
        },
      },
      {
        test: {
          name: "browser",
          root: "e2e",
          include: ["browser/**/*.test.ts"],
          globalSetup: ["browser/stage.ts"],
          testTimeout: 60_000,
          hookTimeout: 120_000,
          fileParallelism: false,
        },
      },
      {
        test: {
          name: "desktop",
          root: "e2e",
          include: ["desktop/**/*.test.ts"],
          globalSetup: ["desktop/stage.ts"],
          testTimeout: 90_000,
          hookTimeout: 90_000,
          fileParallelism: false,
        },
      },
    ],
  },
});
