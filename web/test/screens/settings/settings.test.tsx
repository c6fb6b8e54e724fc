import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const api = vi.hoisted(() => ({
  getEmailNotificationPreferences: vi.fn(),
  saveEmailNotificationPreferences: vi.fn(),
}));
vi.mock("../../../src/core/api", async (original) => ({
  ...(await original<typeof import("../../../src/core/api")>()),
  ...api,
}));

import { FOCUS_EVENT } from "../../../src/core/records/accounts";
import { emailPreferenceCalls, NotificationSection, Settings, type SettingsProps } from "../../../src/screens/settings";
import { person } from "../../support/fixtures";

vi.setConfig({ testTimeout: 30_000 });
globalThis.ResizeObserver ??= class {
  observe() {}
  unobserve() {}
  disconnect() {}
} as unknown as typeof ResizeObserver;

const TOKEN = "tok_0123456789abcdefghijKLMNOP";
const answer = (focusHours: unknown) => ({
  preferences: { workEmail: true, replyEmail: false, focusHours },
  available: true,
  delivery: { pending: 0, accepted: 0, unknown: 0, failed: 0 },
});

beforeEach(() => {
  api.getEmailNotificationPreferences.mockReset().mockResolvedValue(answer(null));
  api.saveEmailNotificationPreferences
    .mockReset()
    .mockImplementation(async (_t: string, p: { focusHours: unknown }) => answer(p.focusHours));
});
afterEach(cleanup);

async function settings(extra: Partial<SettingsProps> = {}) {
  const props: SettingsProps = {
    people: [person("me")],
    profilePerson: person("me"),
    recoveryNotice: null,
    accountLabel: "ME · Acme",
    sessionToken: TOKEN,
    notificationSettings: { enabled: true, previews: false },
    onSaveNotifications: vi.fn(async () => {}),
    queueDensity: "compact",
    onSaveQueueDensity: vi.fn(async () => {}),
    settings: { id: "c1", name: "Acme", timezone: "UTC", batchWindows: ["09:00"] },
    restricted: false,
    canManage: false,
    onClose: vi.fn(),
    ...extra,
  };
  render(<Settings {...props} />);
  // It opens on Notifications, which asks for the notification permission and the focus hours: both answer first.
  await act(async () => {});
  return props;
}

describe("Settings", () => {
  it("saves what rings and how the queue looks, and shows a refused save", async () => {
    const onSaveNotifications = vi.fn(async () => {
      throw new Error("This device could not save your changes.");
    });
    const props = await settings({ onSaveNotifications });
    fireEvent.click(screen.getByRole("switch", { name: /Show the request’s text/ }));
    expect(onSaveNotifications).toHaveBeenCalledWith({ enabled: true, previews: true });
    expect((await screen.findByRole("alert")).textContent).toContain("This device could not save your changes.");
    fireEvent.mouseDown(screen.getByRole("tab", { name: "Appearance" }));
    const layout = screen.getByRole("radiogroup", { name: "Queue layout" });
    expect(
      within(layout)
        .getAllByRole("radio")
        .map((r) => r.textContent),
    ).toEqual(["List", "Compact"]);
    fireEvent.click(within(layout).getByRole("radio", { name: "List" }));
    expect(props.onSaveQueueDensity).toHaveBeenCalledWith("list");
  });

  it("never renders the session token, in any section", async () => {
    await settings({ recoveryNotice: "An older workspace backup has been kept separately." });
    for (const tab of ["Profile", "Notifications", "Appearance", "Company", "Account"]) {
      act(() => {
        fireEvent.mouseDown(screen.getByRole("tab", { name: tab }));
      });
      await act(async () => {});
      expect(document.body.innerHTML).not.toContain(TOKEN);
    }
    expect(screen.getByText("ME · Acme")).toBeTruthy();
    expect(screen.getByText("An older workspace backup has been kept separately.")).toBeTruthy();
  });

  it("closes from its close button", async () => {
    const { onClose } = await settings();
    fireEvent.click(within(screen.getByRole("dialog", { name: "Settings" })).getByRole("button", { name: "Close" }));
    expect(onClose).toHaveBeenCalled();
  });
});

describe("the notification section", () => {
  it("asks the system for permission only from its button", async () => {
    const permission = vi.fn(async (request: boolean) => (request ? ("granted" as const) : ("not-granted" as const)));
    render(
      <NotificationSection
        emailPreferences={emailPreferenceCalls(TOKEN)}
        timezone="Europe/Stockholm"
        preferences={{ enabled: true, previews: false }}
        onSave={async () => {}}
        permission={permission}
      />,
    );
    const allow = await screen.findByRole("button", { name: "Allow notifications" });
    expect(permission.mock.calls).toEqual([[false]]);
    fireEvent.click(allow);
    expect(await screen.findByText("This computer lets Orvanet show notifications.")).toBeTruthy();
    expect(permission.mock.calls).toEqual([[false], [true]]);
  });

  it("saves focus hours to the service on every valid change, then announces the saved ones", async () => {
    const heard = vi.fn();
    window.addEventListener(FOCUS_EVENT, (e) => heard((e as CustomEvent).detail));
    render(
      <NotificationSection
        emailPreferences={emailPreferenceCalls(TOKEN)}
        timezone="Europe/Stockholm"
        preferences={{ enabled: true, previews: false }}
        onSave={async () => {}}
        permission={async () => "granted"}
      />,
    );
    fireEvent.click(await screen.findByRole("switch", { name: "Use focus hours" }));
    fireEvent.change(screen.getByLabelText("From"), { target: { value: "13:00" } });
    fireEvent.change(screen.getByLabelText("Until"), { target: { value: "13:00" } });
    expect(screen.getByText("Choose two different times.")).toBeTruthy();
    fireEvent.change(screen.getByLabelText("Until"), { target: { value: "15:30" } });
    fireEvent.click(screen.getByLabelText("All day on weekends"));
    await screen.findByText("Focus hours saved.", undefined, { timeout: 3000 });
    const focus = { start: "13:00", end: "15:30", weekends: true };
    // Changes made in one go are saved once, as they stand at the end; the two equal times were never sent.
    const sent = api.saveEmailNotificationPreferences.mock.calls.map((call) => call[1].focusHours);
    expect(sent).toEqual([focus]);
    expect(api.saveEmailNotificationPreferences).toHaveBeenLastCalledWith(TOKEN, {
      workEmail: true,
      replyEmail: false,
      focusHours: focus,
    });
    expect(heard).toHaveBeenLastCalledWith(focus);
  });

  it("saves a change still waiting when the section is left, as a change of tab does", async () => {
    const view = render(
      <NotificationSection
        emailPreferences={emailPreferenceCalls(TOKEN)}
        timezone="Europe/Stockholm"
        preferences={{ enabled: true, previews: false }}
        onSave={async () => {}}
        permission={async () => "granted"}
      />,
    );
    fireEvent.click(await screen.findByRole("switch", { name: "Use focus hours" }));
    await waitFor(() => expect(api.saveEmailNotificationPreferences).toHaveBeenCalledTimes(1));
    fireEvent.change(screen.getByLabelText("From"), { target: { value: "08:00" } });
    view.unmount();
    await waitFor(() => expect(api.saveEmailNotificationPreferences).toHaveBeenCalledTimes(2));
    expect(api.saveEmailNotificationPreferences.mock.calls[1]![1].focusHours).toEqual({
      start: "08:00",
      end: "12:00",
      weekends: false,
    });
  });

  it("keeps the form and says why when the service refuses focus hours", async () => {
    api.saveEmailNotificationPreferences.mockRejectedValue(new Error("Those focus hours could not be read."));
    const heard = vi.fn();
    window.addEventListener(FOCUS_EVENT, heard);
    render(
      <NotificationSection
        emailPreferences={emailPreferenceCalls(TOKEN)}
        timezone="Europe/Stockholm"
        preferences={{ enabled: true, previews: false }}
        onSave={async () => {}}
        permission={async () => "granted"}
      />,
    );
    fireEvent.click(await screen.findByRole("switch", { name: "Use focus hours" }));
    await waitFor(() => expect(screen.getByRole("alert").textContent).toBe("Those focus hours could not be read."));
    expect(heard).not.toHaveBeenCalled();
    expect(screen.getByRole("switch", { name: "Use focus hours" }).getAttribute("aria-checked")).toBe("true");
  });

  it("offers to ask again when focus hours could not be loaded, and shows the form once they are", async () => {
    api.getEmailNotificationPreferences.mockRejectedValueOnce(new Error("The service is busy."));
    render(
      <NotificationSection
        emailPreferences={emailPreferenceCalls(TOKEN)}
        timezone="Europe/Stockholm"
        preferences={{ enabled: true, previews: false }}
        onSave={async () => {}}
        permission={async () => "granted"}
      />,
    );
    const alert = await screen.findByRole("alert");
    expect(alert.textContent).toContain("The service is busy.");
    fireEvent.click(within(alert).getByRole("button", { name: "Try again" }));
    await screen.findByRole("switch", { name: "Use focus hours" });
    expect(screen.queryByRole("alert")).toBeNull();
    expect(api.getEmailNotificationPreferences).toHaveBeenCalledTimes(2);
  });
});
