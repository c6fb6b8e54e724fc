import { defineConfig } from "vitest/config";

// One run covers every package; browser and desktop suites have their own runners.
export default defineConfig({
  test: {
    projects: [
      { test: { name: "shared", root: "shared", include: ["test/**/*.test.ts"] } },
      { test: { name: "web", root: "web", include: ["test/**/*.test.{ts,tsx}"], environment: "jsdom" } },
      { test: { name: "service", root: "e2e", include: ["service/**/*.test.ts"] } }
    ]
  }
});
