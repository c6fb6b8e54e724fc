import { render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { copy } from "../../../src/copy";
import { UpdateNotice } from "../../../src/screens/frame";
import type { FrameProps } from "../../../src/screens/frame/types";

const actions = { installUpdate: async () => {}, restartApp: async () => {} } as unknown as FrameProps["actions"];

describe("the update notice", () => {
  it("offers the install button, unless the package manager or whoever installed this copy installs the version", () => {
    const { rerender } = render(<UpdateNotice update={{ status: "ready", version: "1.0.77" }} actions={actions} />);
    expect(screen.getByRole("status").textContent).toBe(`${copy.shell.updateReady}${copy.shell.installUpdate}`);
    expect(screen.getByRole("button").textContent).toBe(copy.shell.installUpdate);

    for (const [manual, text] of [
      ["package-manager", copy.shell.updateWithPackageManager],
      ["reinstall", copy.shell.updateAsInstalled],
    ] as const) {
      rerender(<UpdateNotice update={{ status: "ready", version: "1.0.77", manual }} actions={actions} />);
      expect(screen.getByRole("status").textContent, manual).toBe(text);
      expect(screen.queryByRole("button")).toBeNull();
    }
  });
});
