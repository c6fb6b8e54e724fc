// The private review of an outside conversation. Loading its content needs a talk service this build does not
// reach, and the sheet says so; what works here is adding a subject the work needs (members), and watching that
// subject arrive on the map.
import type { Area, Person } from "@orvanet/shared";
import { useState, type FormEvent } from "react";
import { copy } from "../../copy";
import { Button, Icon, Notice, Sheet, TextField } from "../../ui";
import type { TalkTrip } from "./trip";
import "./talks.css";
import { failureText } from "../../core/api";

export interface ExternalWrapupProps {
  token: string;
  meId: string;
  companyName: string | null;
  /** Absent for collaborators. Resolves with the new subject's id. */
  createSubject?: (name: string) => Promise<string>;
  people: Person[];
  areas: Area[];
  wrapupId: string;
  onClose: () => void;
  onTasksTravel: (trip: TalkTrip) => void;
  onOpenItem: (itemId: string) => void;
}

export function ExternalWrapup({ wrapupId, createSubject, onClose, onTasksTravel }: ExternalWrapupProps) {
  const [name, setName] = useState("");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [added, setAdded] = useState<{ id: string; name: string } | null>(null);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (!createSubject || busy) return;
    const wanted = name.trim();
    if (wanted === "") {
      setError(copy.voice.subjectNameMissing);
      return;
    }
    setBusy(true);
    setError(null);
    try {
      const id = await createSubject(wanted);
      setAdded({ id, name: wanted });
      setName("");
    } catch (failure) {
      setError(failureText(failure, copy.ui.failed));
    } finally {
      setBusy(false);
    }
  };

  return (
    <Sheet
      open
      onOpenChange={(open) => (open ? undefined : onClose())}
      title={copy.voice.wrapupTitle}
      side="right"
      size="md"
      className="talks-wrapup"
      footer={<Button onClick={onClose}>{copy.ui.close}</Button>}
    >
      <div className="talks-wrapup__body" data-wrapup={wrapupId}>
        <Notice tone="warning" live={false}>
          {copy.voice.wrapupNoService}
        </Notice>
        {createSubject ? (
          <form className="talks-wrapup__form" onSubmit={(event) => void submit(event)} noValidate>
            <h3 className="talks-wrapup__heading">{copy.voice.wrapupSubjectTitle}</h3>
            <p className="ui-muted talks-wrapup__hint">{copy.voice.wrapupSubjectHint}</p>
            <TextField
              label={copy.voice.subjectName}
              required
              value={name}
              maxLength={120}
              onChange={(e) => setName(e.target.value)}
              disabled={busy}
            />
            {error ? <Notice tone="error">{error}</Notice> : null}
            <div className="ui-row ui-row--end">
              <Button type="submit" variant="primary" loading={busy} icon={<Icon name="plus" />}>
                {busy ? copy.ui.working : copy.voice.addSubject}
              </Button>
            </div>
          </form>
        ) : null}
        {added ? (
          <Notice
            tone="success"
            actions={
              <Button
                size="sm"
                onClick={() =>
                  onTasksTravel({
                    externalWrapupId: wrapupId,
                    finished: true,
                    stops: [{ areaId: added.id, text: added.name }],
                  })
                }
              >
                {copy.voice.showOnMap}
              </Button>
            }
          >
            {copy.voice.subjectAdded(added.name)}
          </Notice>
        ) : null}
      </div>
    </Sheet>
  );
}
