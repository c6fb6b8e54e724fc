// The step in which a newcomer says where they fit: a title, a few words about their work and the subjects they
// handle. The service turns it into placement suggestions for the subjects' owners to confirm.
import { useEffect, useMemo, useState, type FormEvent } from "react";
import type { Area, Person } from "@orvanet/shared";
import { previewPlacement, submitPlacement, updateMyProfile, type Placement, failureText } from "../../core/api";
import { leafSubjects, pathOf } from "../../core/records/subjects";
import { copy } from "../../copy";
import { Badge, Button, CenteredPage, Checkbox, Notice, TextArea, TextField, VirtualList } from "../../ui";
import "./onboarding.css";

export interface PlacementStepProps {
  token: string;
  companyName: string;
  meId: string;
  areas: readonly Area[];
  people: readonly Person[];
  onSubmitted: (placements: Placement[]) => void;
  onTitleSaved: (title: string) => void;
  onDone: () => void;
}

// The service allows 30 previews a minute: ask once typing pauses.
const PREVIEW_PAUSE_MS = 1200;
const TEXT_MAX = 1000;
const TITLE_MAX = 80;

const messageOf = (reason: unknown) => failureText(reason, copy.placement.failed);

export function PlacementStep({
  token,
  companyName,
  meId,
  areas,
  people,
  onSubmitted,
  onTitleSaved,
  onDone,
}: PlacementStepProps) {
  const me = people.find((p) => p.id === meId);
  const [title, setTitle] = useState(me?.title ?? "");
  const [text, setText] = useState("");
  const [picked, setPicked] = useState<ReadonlySet<string>>(new Set());
  const [suggested, setSuggested] = useState<ReadonlySet<string>>(new Set());
  const [looking, setLooking] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [sent, setSent] = useState(false);
  const subjects = useMemo(() => leafSubjects(areas).filter((a) => !a.catchAll), [areas]);

  useEffect(() => {
    const words = text.trim();
    if (words.length < 3 || sent) {
      setSuggested(new Set());
      return;
    }
    const abort = new AbortController();
    const timer = setTimeout(() => {
      setLooking(true);
      previewPlacement(token, { text: words, ...(title.trim() ? { title: title.trim() } : {}) }, abort.signal)
        .then((answer) => {
          const ids = (answer?.suggestions ?? [])
            .map((s) => s.areaId)
            .filter((id): id is string => typeof id === "string");
          setSuggested(new Set(ids));
        })
        .catch(() => {
          // Suggestions only help; the person can still pick subjects.
        })
        .finally(() => {
          if (!abort.signal.aborted) setLooking(false);
        });
    }, PREVIEW_PAUSE_MS);
    return () => {
      clearTimeout(timer);
      abort.abort();
    };
  }, [token, text, title, sent]);

  const ordered = useMemo(
    () => [...subjects].sort((a, b) => Number(suggested.has(b.id)) - Number(suggested.has(a.id))),
    [subjects, suggested],
  );

  const toggle = (id: string, on: boolean) =>
    setPicked((current) => {
      const next = new Set(current);
      if (on) next.add(id);
      else next.delete(id);
      return next;
    });

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    const words = text.trim();
    const role = title.trim();
    if (words === "" && picked.size === 0) {
      setError(copy.onboarding.describeFirst);
      return;
    }
    setBusy(true);
    setError(null);
    try {
      if (role !== "" && role !== (me?.title ?? "")) {
        await updateMyProfile(token, { title: role });
        onTitleSaved(role);
      }
      const answer = await submitPlacement(token, {
        ...(role ? { title: role } : {}),
        ...(words ? { text: words } : {}),
        areaIds: [...picked],
      });
      onSubmitted(Array.isArray(answer?.suggestions) ? answer.suggestions : []);
      setSent(true);
    } catch (reason) {
      setError(messageOf(reason));
    } finally {
      setBusy(false);
    }
  };

  return (
    <CenteredPage width="lg" aria-labelledby="placement-title">
      <header className="onboarding-head">
        <h1 id="placement-title">{copy.onboarding.placementTitle(companyName)}</h1>
        <p className="onboarding-lead">{copy.onboarding.placementLead}</p>
      </header>
      {sent ? (
        <>
          <Notice tone="success">{copy.onboarding.placementSent}</Notice>
          <div className="onboarding-actions">
            <Button variant="primary" onClick={onDone} autoFocus>
              {copy.onboarding.continue}
            </Button>
          </div>
        </>
      ) : (
        <form className="ui-stack" onSubmit={(event) => void submit(event)} noValidate>
          <TextField
            label={copy.onboarding.titleLabel}
            placeholder={copy.onboarding.titlePlaceholder}
            value={title}
            maxLength={TITLE_MAX}
            onChange={(event) => setTitle(event.target.value)}
            autoComplete="organization-title"
            autoFocus
          />
          <TextArea
            label={copy.onboarding.workLabel}
            placeholder={copy.onboarding.workPlaceholder}
            value={text}
            maxLength={TEXT_MAX}
            rows={3}
            autoResize
            maxRows={6}
            onChange={(event) => setText(event.target.value)}
          />
          {subjects.length === 0 ? (
            <p className="onboarding-hint">{copy.onboarding.noSubjectsYet}</p>
          ) : (
            <fieldset className="onboarding-subjects">
              <legend>{copy.onboarding.pickLabel}</legend>
              <p className="onboarding-hint" role="status" aria-live="polite">
                {looking ? copy.onboarding.looking : ""}
              </p>
              <div className="onboarding-subject-list">
                <VirtualList
                  label={copy.onboarding.pickLabel}
                  items={ordered}
                  getKey={(area) => area.id}
                  estimateSize={36}
                  renderItem={(area) => (
                    <div className="onboarding-subject">
                      <Checkbox
                        label={pathOf(areas, area.id)}
                        checked={picked.has(area.id)}
                        onChange={(event) => toggle(area.id, event.target.checked)}
                      />
                      {suggested.has(area.id) ? <Badge tone="accent">{copy.onboarding.suggested}</Badge> : null}
                    </div>
                  )}
                />
              </div>
            </fieldset>
          )}
          {error ? <Notice tone="error">{error}</Notice> : null}
          <div className="onboarding-actions">
            <Button variant="ghost" onClick={onDone} disabled={busy}>
              {copy.onboarding.skip}
            </Button>
            <Button type="submit" variant="primary" loading={busy}>
              {busy ? copy.onboarding.sendingPlacement : copy.onboarding.send}
            </Button>
          </div>
        </form>
      )}
    </CenteredPage>
  );
}
