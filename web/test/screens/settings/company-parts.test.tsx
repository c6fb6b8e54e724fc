import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { copy } from "../../../src/copy";
import { CompanyParts, ProfileParts, readWindows } from "../../../src/screens/settings";
import type { SettingsProps } from "../../../src/screens/settings";
import { person } from "../../support/fixtures";
import { requiredMarks } from "../../support/fields";

afterEach(cleanup);

const SETTINGS = { id: "c1", name: "Acme", timezone: "Europe/Stockholm", batchWindows: ["09:00", "13:00"] };

function props(extra: Partial<SettingsProps> = {}): SettingsProps {
  return {
    people: [],
    recoveryNotice: null,
    accountLabel: "",
    sessionToken: null,
    notificationSettings: { enabled: true, previews: false },
    onSaveNotifications: async () => {},
    queueDensity: "compact",
    onSaveQueueDensity: async () => {},
    settings: SETTINGS,
    restricted: false,
    canManage: true,
    onClose: () => {},
    ...extra,
  };
}

describe("readWindows", () => {
  it.each([
    ["13:00, 09:00 09:00", ["09:00", "13:00"]],
    ["9:00", null],
    ["24:00", null],
    ["", null],
  ])("%j gives %j", (text, windows) => {
    expect(readWindows(text)).toEqual(windows);
  });
});

describe("the company part of Settings", () => {
  it("is not there for someone who may not manage the company", () => {
    const { container } = render(<CompanyParts {...props({ canManage: false, onSave: vi.fn(), onExport: vi.fn() })} />);
    expect(container.textContent).toBe("");
  });

  it("refuses bad delivery times before saving, then saves the company's fields", async () => {
    const onSave = vi.fn(async () => {});
    render(<CompanyParts {...props({ onSave })} />);
    const form = screen.getByRole("button", { name: copy.companySettings.saveCompany }).closest("form")!;
    expect(requiredMarks(form)).toEqual([
      [copy.companySettings.companyName, true, true],
      [copy.companySettings.timezone, false, false],
      [copy.companySettings.deliveryTimes, true, true],
    ]);
    fireEvent.change(screen.getByLabelText(copy.companySettings.deliveryTimes), { target: { value: "9 o'clock" } });
    await act(async () => fireEvent.click(screen.getByRole("button", { name: copy.companySettings.saveCompany })));
    expect(screen.getByText(copy.companySettings.deliveryInvalid)).toBeTruthy();
    expect(onSave).not.toHaveBeenCalled();
    fireEvent.change(screen.getByLabelText(copy.companySettings.companyName), { target: { value: " Acme AB " } });
    fireEvent.change(screen.getByLabelText(copy.companySettings.deliveryTimes), { target: { value: "16:30, 09:00" } });
    await act(async () => fireEvent.click(screen.getByRole("button", { name: copy.companySettings.saveCompany })));
    expect(onSave).toHaveBeenCalledWith({ ...SETTINGS, name: "Acme AB", batchWindows: ["09:00", "16:30"] });
  });

  it("shows why a save was refused, and exports for an admin", async () => {
    const onSave = vi.fn(async () => Promise.reject(new Error(copy.company.settingsNotLoaded)));
    const onExport = vi.fn(async () => {});
    render(<CompanyParts {...props({ onSave, onExport })} />);
    await act(async () => fireEvent.click(screen.getByRole("button", { name: copy.companySettings.saveCompany })));
    expect(screen.getByRole("alert").textContent).toContain(copy.company.settingsNotLoaded);
    await act(async () => fireEvent.click(screen.getByRole("button", { name: copy.companySettings.exportButton })));
    expect(onExport).toHaveBeenCalledOnce();
  });
});

describe("where the company part says how an action went", () => {
  it.each([
    ["a refused save", copy.companySettings.saveCompany, "onSave", "Refused."],
    ["a failed export", copy.companySettings.exportButton, "onExport", "No export now."],
  ] as const)(
    "shows %s beside its own button, not at the foot of the long form",
    async (_label, button, action, text) => {
      const handlers = {
        onSave: vi.fn(async () => {}),
        onExport: vi.fn(async () => {}),
        onSaveCompanyLogo: vi.fn(async () => {}),
      };
      handlers[action].mockRejectedValueOnce(new Error(text));
      render(<CompanyParts {...props(handlers)} />);
      const pressed = screen.getByRole("button", { name: button });
      await act(async () => fireEvent.click(pressed));
      const alert = screen.getByRole("alert");
      expect(alert.textContent).toContain(text);
      // The button's own block holds the message, and the message comes right after the button's row.
      const block = pressed.closest(".ui-stack")!;
      expect(block.contains(alert)).toBe(true);
      expect(pressed.closest(".ui-row")!.nextElementSibling!.contains(alert)).toBe(true);
    },
  );
});

describe("the profile part of Settings", () => {
  it("saves a trimmed name and offers a retry for a picture the service has not taken yet", async () => {
    const onSaveName = vi.fn(async () => {});
    const onSavePhoto = vi.fn(async () => {});
    const draft = { contentType: "image/png" as const, base64: "iVBORw0KGgo=" };
    render(
      <ProfileParts
        {...props({ profilePerson: person("me", { name: "Ada" }), onSaveName, onSavePhoto, profileDraft: draft })}
      />,
    );
    fireEvent.change(screen.getByLabelText(copy.companySettings.yourName), { target: { value: "  Ada Lovelace " } });
    await act(async () => fireEvent.click(screen.getByRole("button", { name: copy.companySettings.saveName })));
    expect(onSaveName).toHaveBeenCalledWith("Ada Lovelace");
    await act(async () => fireEvent.click(screen.getByRole("button", { name: copy.shell.tryAgain })));
    expect(onSavePhoto).toHaveBeenCalledWith(draft);
  });
});
