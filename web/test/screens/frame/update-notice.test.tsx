import { render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { copy } from "../../../src/copy";
import { UpdateNotice } from "../../../src/screens/frame";
import type { FrameProps } from "../../../src/screens/frame/types";

const actions = { installUpdate: async () => {}, restartApp: async () => {} } as unknown as FrameProps["actions"];

describe("the update notice", () => {
  it("offers the install button, unless only the package manager can install the version", () => {
    const { rerender } = render(<UpdateNotice update={{ status: "ready", version: "1.0.77" }} actions={actions} />);
    expect(screen.getByRole("status").textContent).toBe(`${copy.shell.updateReady}${copy.shell.installUpdate}`);
    expect(screen.getByRole("button").textContent).toBe(copy.shell.installUpdate);

    rerender(<UpdateNotice update={{ status: "ready", version: "1.0.77", manual: true }} actions={actions} />);
    expect(screen.getByRole("status").textContent).toBe(copy.shell.updateWithPackageManager);
    expect(screen.queryByRole("button")).toBeNull();
  });
});
