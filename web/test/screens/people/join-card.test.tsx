import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const api = vi.hoisted(() => ({ standingInviteLink: vi.fn(), createInviteLink: vi.fn() }));
vi.mock("../../../src/core/api", async (original) => ({
  ...(await original<typeof import("../../../src/core/api")>()),
  ...api,
}));

import { copy } from "../../../src/copy";
import { TeamJoinCard } from "../../../src/screens/people";

const URL = "https://app.orvanet.com/join/abc";

beforeEach(() => {
  api.standingInviteLink.mockReset();
  api.createInviteLink.mockReset();
});
afterEach(cleanup);

describe("the join link card", () => {
  it.each([
    ["an administrator", true],
    ["a member", false],
  ])("offers %s to ask again when the link could not be loaded, then shows it", async (_who, isAdmin) => {
    api.standingInviteLink.mockRejectedValueOnce(new TypeError("Failed to fetch")).mockResolvedValueOnce({ url: URL });
    render(<TeamJoinCard token="tok" companyName="Acme" isAdmin={isAdmin} />);
    const alert = await screen.findByRole("alert");
    expect(alert.textContent).toContain(copy.team.joinFailed);
    fireEvent.click(within(alert).getByRole("button", { name: copy.shell.tryAgain }));
    expect(((await screen.findByDisplayValue(URL)) as HTMLInputElement).readOnly).toBe(true);
    expect([
      screen.queryByRole("alert"),
      api.standingInviteLink.mock.calls.length,
      api.createInviteLink.mock.calls.length,
    ]).toEqual([null, 2, 0]);
  });
});
