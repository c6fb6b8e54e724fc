// The sign-up funnel: a step and a few details, sent once and forgotten. Counting must never get in the way.
import { request } from "./request";

const STEPS: ReadonlySet<string> = new Set(["first_request_sent", "onboarding_step"]);
const DETAIL_KEYS_MAX = 8;
const DETAIL_TEXT_MAX = 64;

// Only small plain values travel: a detail is a label, never a text a person wrote.
function smallDetail(detail: Record<string, unknown>): Record<string, string | number | boolean> {
  const out: Record<string, string | number | boolean> = {};
  for (const [key, value] of Object.entries(detail).slice(0, DETAIL_KEYS_MAX)) {
    if (typeof value === "boolean" || (typeof value === "number" && Number.isFinite(value))) out[key] = value;
    else if (typeof value === "string" && value.length <= DETAIL_TEXT_MAX) out[key] = value;
  }
  return out;
}

/** Records one step of the sign-up funnel; never throws, ignores unknown steps. */
export function trackFunnel(step: string, detail: Record<string, unknown> = {}): void {
  if (!STEPS.has(step)) return;
  try {
    const body = JSON.stringify({ step, detail: smallDetail(detail) });
    request("/funnel", { method: "POST", body }).catch(() => {});
  } catch {
    // A detail that cannot be written is not worth a failure.
  }
}
