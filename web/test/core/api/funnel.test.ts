// @vitest-environment node
import { describe, expect, it } from "vitest";
import { setTransport, trackFunnel } from "../../../src/core/api";
import { seen, useLocalService } from "../../support/service-harness";

const service = useLocalService();

describe("trackFunnel", () => {
  it("sends known steps with small plain details only, and ignores unknown steps", async () => {
    trackFunnel("made_up_step", { step: "x" });
    trackFunnel("onboarding_step", { step: "first_request", text: "x".repeat(500), nested: { a: 1 }, example: true });
    await seen(service, (r) => r.path === "/funnel");
    const sent = service.requests().filter((r) => r.path === "/funnel");
    expect(sent.map((r) => JSON.parse(r.body))).toEqual([
      { step: "onboarding_step", detail: { step: "first_request", example: true } },
    ]);
  });

  it("never throws, also when the service cannot be reached", async () => {
    let asked!: () => void;
    const tried = new Promise<void>((resolve) => (asked = resolve));
    setTransport({
      fetch: () => {
        asked();
        return Promise.reject(new TypeError("Failed to fetch"));
      },
    });
    expect(() => trackFunnel("first_request_sent", { example: false })).not.toThrow();
    await tried;
    setTransport();
  });
});
