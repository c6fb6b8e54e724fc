// The introduction: how work reaches people here, this person's subjects, and how colleagues see them. It
// stays when finishing fails, so nothing said here is lost.
import { useEffect, useRef, useState, type ChangeEvent, type KeyboardEvent } from "react";
import { cutToUnits, trimText } from "@orvanet/shared";
import type { ProfilePhoto } from "../../core/records/accounts";
import { platform } from "../../shell/platform";
import { copy } from "../../copy";
import { Avatar, Badge, Button, CenteredPage, Icon, Notice, TextField } from "../../ui";
import "./onboarding.css";
import { failureText } from "../../core/api";

export interface FirstRunProps {
  companyName: string;
  isAdmin: boolean;
  /** The names of the live subjects this person owns. */
  subjects: readonly string[];
  restricted: boolean;
  profileDraft: ProfilePhoto | null;
  /** Given only while this person has no picture yet. */
  onSavePhoto?: (photo: ProfilePhoto) => Promise<void>;
  currentName: string;
  onSaveName?: (name: string) => Promise<void>;
  onDone: () => Promise<void>;
}

const PHOTO_TYPES = new Set(["image/png", "image/jpeg", "image/webp"]);
const PHOTO_MAX_BYTES = 5 * 1024 * 1024;
const NAME_MAX = 80;
const STEPS = 3;

function readPhoto(file: File): Promise<ProfilePhoto> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onerror = () => reject(new Error(copy.onboarding.photoUnreadable));
    reader.onload = () => {
      const text = typeof reader.result === "string" ? reader.result : "";
      const comma = text.indexOf(",");
      if (comma < 0) reject(new Error(copy.onboarding.photoUnreadable));
      else resolve({ contentType: file.type as ProfilePhoto["contentType"], base64: text.slice(comma + 1) });
    };
    reader.readAsDataURL(file);
  });
}

export function FirstRun({
  companyName,
  isAdmin,
  subjects,
  restricted,
  profileDraft,
  onSavePhoto,
  currentName,
  onSaveName,
  onDone,
}: FirstRunProps) {
  const [step, setStep] = useState(1);
  const [name, setName] = useState(currentName);
  const [photo, setPhoto] = useState<ProfilePhoto | null>(profileDraft);
  const [photoBusy, setPhotoBusy] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [nameError, setNameError] = useState<string | null>(null);
  const picker = useRef<HTMLInputElement>(null);
  // Each new step is read from its heading: focus moves there, as it would on a page of its own.
  const heading = useRef<HTMLHeadingElement>(null);
  const shownStep = useRef(step);
  useEffect(() => {
    if (shownStep.current === step) return;
    shownStep.current = step;
    heading.current?.focus();
  }, [step]);

  const choosePhoto = async (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    event.target.value = "";
    if (!file || !onSavePhoto) return;
    setError(null);
    if (!PHOTO_TYPES.has(file.type)) {
      setError(copy.onboarding.photoUnreadable);
      return;
    }
    if (file.size > PHOTO_MAX_BYTES) {
      setError(copy.onboarding.photoTooLarge);
      return;
    }
    setPhotoBusy(true);
    try {
      const chosen = await readPhoto(file);
      setPhoto(chosen);
      await onSavePhoto(chosen);
    } catch (reason) {
      setError(failureText(reason));
    } finally {
      setPhotoBusy(false);
    }
  };

  const finish = async () => {
    const wanted = cutToUnits(trimText(name), NAME_MAX);
    if (onSaveName && wanted === "") {
      setNameError(copy.onboarding.nameMissing);
      return;
    }
    setBusy(true);
    setError(null);
    setNameError(null);
    try {
      if (onSaveName && wanted !== currentName) await onSaveName(wanted);
      await onDone();
    } catch (reason) {
      setError(failureText(reason));
      setBusy(false);
    }
  };

  const photoSrc = photo ? `data:${photo.contentType};base64,${photo.base64}` : undefined;

  // Enter moves on from wherever the step put the focus (its heading included), as Next or Start would; a
  // button, a link or the file picker keep their own Enter.
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key !== "Enter" || event.shiftKey || event.altKey || event.ctrlKey || event.metaKey) return;
    if (event.defaultPrevented || busy) return;
    const target = event.target as HTMLElement;
    if (target.closest("button, a, textarea, select, [role='button'], input[type='file']")) return;
    event.preventDefault();
    if (step < STEPS) setStep(step + 1);
    else void finish();
  };

  return (
    <CenteredPage width="lg" aria-labelledby="first-run-title">
      <div className="onboarding-steps" onKeyDown={onKeyDown}>
        <header className="onboarding-head">
          <p className="onboarding-progress">{copy.onboarding.stepOf(step, STEPS)}</p>
          <h1 id="first-run-title" ref={step === 1 ? heading : undefined} tabIndex={-1}>
            {copy.onboarding.welcome(companyName)}
          </h1>
          {step === 1 ? <p className="onboarding-lead">{copy.onboarding.lead}</p> : null}
        </header>

        {step === 1 ? (
          <ul className="onboarding-points">
            <li>
              <Icon name="send" size={20} />
              <div>
                <h2>{copy.onboarding.writeTitle}</h2>
                <p className="onboarding-lead">{copy.onboarding.writeBody(platform.boxShortcut)}</p>
              </div>
            </li>
            <li>
              <Icon name="inbox" size={20} />
              <div>
                <h2>{copy.onboarding.queueTitle}</h2>
                <p className="onboarding-lead">{copy.onboarding.queueBody}</p>
              </div>
            </li>
          </ul>
        ) : null}

        {step === 2 ? (
          <section className="onboarding-step ui-stack" aria-labelledby="first-run-subjects">
            <h2 id="first-run-subjects" ref={heading} tabIndex={-1}>
              {copy.onboarding.subjectsTitle}
            </h2>
            {subjects.length > 0 ? (
              <ul className="onboarding-subject-names">
                {subjects.map((subject) => (
                  <li key={subject}>
                    <Badge tone="accent">{subject}</Badge>
                  </li>
                ))}
              </ul>
            ) : (
              <p>{copy.onboarding.noSubjects}</p>
            )}
            {restricted ? <p>{copy.onboarding.restricted}</p> : null}
            {isAdmin ? <p>{copy.onboarding.adminBody}</p> : null}
          </section>
        ) : null}

        {step === 3 ? (
          <section className="onboarding-step ui-stack" aria-labelledby="first-run-profile">
            <h2 id="first-run-profile" ref={heading} tabIndex={-1}>
              {copy.onboarding.profileTitle}
            </h2>
            <div className="onboarding-profile">
              <Avatar name={name || currentName} src={photoSrc} size="xl" decorative />
              <TextField
                label={copy.onboarding.nameLabel}
                required={Boolean(onSaveName)}
                value={name}
                maxLength={NAME_MAX}
                onChange={(event) => setName(event.target.value)}
                disabled={!onSaveName}
                error={nameError ?? undefined}
                autoComplete="name"
              />
            </div>
            {onSavePhoto ? (
              <div>
                <input
                  ref={picker}
                  className="onboarding-photo-input"
                  type="file"
                  accept="image/png,image/jpeg,image/webp"
                  tabIndex={-1}
                  aria-hidden="true"
                  onChange={(event) => void choosePhoto(event)}
                />
                <Button icon={<Icon name="person" />} onClick={() => picker.current?.click()} loading={photoBusy}>
                  {photo ? copy.onboarding.changePhoto : copy.onboarding.addPhoto}
                </Button>
              </div>
            ) : null}
          </section>
        ) : null}

        {error ? <Notice tone="error">{error}</Notice> : null}
        <div className="onboarding-actions">
          {step > 1 ? (
            <Button variant="ghost" onClick={() => setStep(step - 1)} disabled={busy}>
              {copy.onboarding.back}
            </Button>
          ) : null}
          {step < STEPS ? (
            <Button variant="primary" onClick={() => setStep(step + 1)} autoFocus>
              {copy.onboarding.next}
            </Button>
          ) : (
            <Button variant="primary" onClick={() => void finish()} loading={busy}>
              {busy ? copy.onboarding.saving : copy.onboarding.start}
            </Button>
          )}
        </div>
      </div>
    </CenteredPage>
  );
}
