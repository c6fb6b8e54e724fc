// What the Connections feature takes from the address at load and the keys it shares with the boot: a Slack
// workspace claim (`?slackClaim=<code>&team=<name>`) and the AI-app request to return to after sign-in.
import { cutToUnits, trimText } from "@orvanet/shared";
import { copy } from "../../copy";
import { replaceAddress, withoutKeys } from "../../shell/address";

/**
 * Whether an outside tool (Slack, Microsoft 365 and Outlook, Google Workspace, a company directory) can be
 * connected from this version: it holds none of their connection flows, so none can.
 */
export const canConnectTools = (): boolean => false;

export const SLACK_CLAIM_KEY = "orvanet.slack-claim";
/** Session storage: the AI-app request id to go back to once the person has signed in. */
export const CONNECT_RETURN = "orvanet.connect-return";

/** A claim code is a one-time secret: it lives briefly and only in a plain form. */
export const SLACK_CLAIM_LIFETIME_MS = 15 * 60 * 1000;
const CLAIM_CODE = /^[A-Za-z0-9._~-]{1,256}$/;
const TEAM_MAX = 120;
/** Stored when the link names no workspace; shown in the screen language when read. */
export const DEFAULT_SLACK_TEAM = "your Slack workspace";

export interface SlackClaim {
  code: string;
  team: string;
  at: number;
}

function localStore(): Storage | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

/** Takes `slackClaim` and `team` out of the address and keeps a sound claim for a short while. */
export function captureSlackClaim(now: number = Date.now()): void {
  let url: URL;
  try {
    url = new URL(window.location.href);
  } catch {
    return;
  }
  const code = url.searchParams.get("slackClaim");
  if (code === null || code === "") return;
  const rest = withoutKeys(url, ["slackClaim", "team"]);
  try {
    if (rest !== null) replaceAddress(rest);
  } catch {
    // The address stays as it was; the claim is still kept.
  }
  if (!CLAIM_CODE.test(code) || url.searchParams.getAll("slackClaim").length !== 1) return;
  const team = cutToUnits(trimText(url.searchParams.get("team") ?? ""), TEAM_MAX);
  const claim: SlackClaim = { code, team: team === "" ? DEFAULT_SLACK_TEAM : team, at: now };
  try {
    localStore()?.setItem(SLACK_CLAIM_KEY, JSON.stringify(claim));
  } catch {
    // Blocked storage: the claim is simply not offered.
  }
}

function storedClaim(now: number): SlackClaim | null {
  const storage = localStore();
  if (!storage) return null;
  try {
    const text = storage.getItem(SLACK_CLAIM_KEY);
    if (text === null) return null;
    const value = JSON.parse(text) as Partial<SlackClaim> | null;
    const sound =
      typeof value?.code === "string" &&
      CLAIM_CODE.test(value.code) &&
      typeof value.team === "string" &&
      typeof value.at === "number" &&
      value.at <= now &&
      now - value.at < SLACK_CLAIM_LIFETIME_MS;
    if (sound)
      return { code: value.code as string, team: cutToUnits(value.team as string, TEAM_MAX), at: value.at as number };
    storage.removeItem(SLACK_CLAIM_KEY);
  } catch {
    // Unreadable storage holds no claim.
  }
  return null;
}

/** The Slack workspace waiting to be connected, or null when none or expired. */
export function pendingSlackClaim(now: number = Date.now()): { team: string } | null {
  const claim = storedClaim(now);
  if (!claim) return null;
  return { team: claim.team === DEFAULT_SLACK_TEAM ? copy.connect.slackDefaultTeam : claim.team };
}

/** Hands the claim to the one step that uses it and forgets it at once. */
export function consumeSlackClaim(now: number = Date.now()): SlackClaim | null {
  const claim = storedClaim(now);
  try {
    localStore()?.removeItem(SLACK_CLAIM_KEY);
  } catch {
    // Left behind, it still expires.
  }
  return claim;
}
