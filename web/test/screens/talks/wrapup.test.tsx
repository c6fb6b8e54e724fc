import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { copy } from "../../../src/copy";
import { ExternalWrapup, type ExternalWrapupProps } from "../../../src/screens/talks";
import { NotetakerPage } from "../../../src/screens/voice";

afterEach(cleanup);

function wrapup(patch: Partial<ExternalWrapupProps> = {}): ExternalWrapupProps {
  return {
    token: "t",
    meId: "me",
    companyName: "Acme",
    people: [],
    areas: [],
    wrapupId: "xw_1",
    onClose: vi.fn(),
    onTasksTravel: vi.fn(),
    onOpenItem: vi.fn(),
    ...patch,
  };
}

const nameField = () => screen.getByRole("textbox", { name: copy.voice.subjectName });
const add = () => fireEvent.click(screen.getByRole("button", { name: copy.voice.addSubject }));

describe("the outside wrap-up", () => {
  it("says it cannot load the conversation, and lets a member add a subject whose arrival travels on the map", async () => {
    const createSubject = vi.fn(async () => "a_new");
    const p = wrapup({ createSubject });
    render(<ExternalWrapup {...p} />);
    expect(screen.getByText(copy.voice.wrapupNoService)).toBeTruthy();
    add();
    expect(screen.getByText(copy.voice.subjectNameMissing)).toBeTruthy();
    expect(createSubject).not.toHaveBeenCalled();
    fireEvent.change(nameField(), { target: { value: "  Catering  " } });
    await act(async () => add());
    expect(createSubject).toHaveBeenCalledWith("Catering");
    expect(screen.getByText(copy.voice.subjectAdded("Catering"))).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: copy.voice.showOnMap }));
    expect(p.onTasksTravel).toHaveBeenCalledWith({
      externalWrapupId: "xw_1",
      finished: true,
      stops: [{ areaId: "a_new", text: "Catering" }],
    });
  });

  it("shows the service's refusal and no success when the subject is not added", async () => {
    const createSubject = vi.fn(async () => {
      throw new Error("A subject with this name exists already.");
    });
    render(<ExternalWrapup {...wrapup({ createSubject })} />);
    fireEvent.change(nameField(), { target: { value: "Finance" } });
    await act(async () => add());
    expect(screen.getByRole("alert").textContent).toContain("A subject with this name exists already.");
    expect(screen.queryByText(copy.voice.subjectAdded("Finance"))).toBeNull();
    expect(screen.queryByRole("button", { name: copy.voice.showOnMap })).toBeNull();
  });

  it("offers no subject form to a collaborator, and closes", () => {
    const p = wrapup();
    render(<ExternalWrapup {...p} />);
    expect(screen.queryByRole("textbox", { name: copy.voice.subjectName })).toBeNull();
    fireEvent.click(screen.getByText(copy.ui.close));
    expect(p.onClose).toHaveBeenCalledTimes(1);
  });
});

describe("the Notetaker page", () => {
  it("says recording needs a service this version does not reach, and offers no way to start one", () => {
    const onOpened = vi.fn();
    render(
      <NotetakerPage
        token="t"
        people={[
          { id: "a", name: "Ada" },
          { id: "b", name: "Bo" },
        ]}
        onOpened={onOpened}
      />,
    );
    expect(screen.getByText(copy.voice.notetakerNoService)).toBeTruthy();
    const start = screen.getByRole("button", { name: copy.voice.startRecording }) as HTMLButtonElement;
    expect(start.disabled).toBe(true);
    expect(start.getAttribute("aria-describedby")).toBe(screen.getByText(copy.voice.notetakerNoService).id);
    expect(screen.queryByText(copy.voice.phaseRecording)).toBeNull();
    expect(screen.getByText(copy.voice.members(2))).toBeTruthy();
    expect(onOpened).not.toHaveBeenCalled();
  });
});
