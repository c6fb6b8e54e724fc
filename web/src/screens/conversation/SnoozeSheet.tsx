// The snooze choice for one item: ready-made times in the company's zone or a time of one's own, and a reason.
// The snooze rule itself checks the choice first, so a refused time never closes the sheet.
import { useMemo, useState } from "react";
import { localDate, parseInstant, snooze } from "@orvanet/shared";
import { copy, useLanguage } from "../../copy";
import { Button, DialogClose, Notice, Sheet, TextField } from "../../ui";
import { RadioGroup } from "../../ui/frame";
import { choiceInZone, formatTime, instantToLocalInput, localInputToInstant, snoozeChoices, zoneHint } from "./model";
import type { SnoozeSheetProps } from "./types";

const LABELS = {
  later: () => copy.conversation.snoozeLaterToday,
  tomorrow: () => copy.conversation.snoozeTomorrow,
  nextweek: () => copy.conversation.snoozeNextWeek,
};

export function SnoozeSheet({ item, now, timezone, onSnooze, onCancel }: SnoozeSheetProps) {
  const language = useLanguage();
  const choices = useMemo(() => snoozeChoices(now, timezone), [now, timezone]);
  const [choice, setChoice] = useState<string>(choices[1]?.key ?? "custom");
  const [custom, setCustom] = useState(() => (choices[1] ? instantToLocalInput(choices[1].until, timezone) : ""));
  const [reason, setReason] = useState("");
  const [error, setError] = useState<string | null>(null);

  const options = [
    ...choices.map((c) => ({
      value: c.key,
      // "Tomorrow" is the company's tomorrow: where that is not the computer's, the day and zone are named.
      label: choiceInZone(
        LABELS[c.key](),
        localDate(parseInstant(c.until) ?? 0, timezone),
        parseInstant(now) ?? Date.now(),
        timezone,
        language,
      ),
      description: formatTime(c.until, timezone, language),
    })),
    { value: "custom", label: copy.conversation.snoozeCustom },
  ];

  const submit = () => {
    const until =
      choice === "custom"
        ? localInputToInstant(custom, timezone)
        : (choices.find((c) => c.key === choice)?.until ?? null);
    const ctx = { actorId: item.ownerId, companyMember: true, clock: { now: () => now }, eventId: () => "check" };
    // The rule's own refusal, word for word: a past or unreadable time, no reason, past the deadline.
    const checked = snooze(item, until ?? "", reason, ctx);
    if (!checked.ok) {
      setError(checked.reason);
      return;
    }
    onSnooze(until!, reason.trim());
  };

  return (
    <Sheet
      open
      onOpenChange={(open) => !open && onCancel()}
      title={copy.conversation.snoozeTitle}
      footer={
        <>
          <DialogClose asChild>
            <Button>{copy.conversation.cancel}</Button>
          </DialogClose>
          <Button variant="primary" onClick={submit}>
            {copy.conversation.snooze}
          </Button>
        </>
      }
    >
      <form
        className="ui-stack"
        onSubmit={(e) => {
          e.preventDefault();
          submit();
        }}
      >
        <RadioGroup
          label={copy.conversation.snoozeTitle}
          labelHidden
          options={options}
          value={choice}
          onValueChange={(v) => {
            setChoice(v);
            setError(null);
          }}
        />
        {choice === "custom" ? (
          <TextField
            type="datetime-local"
            label={copy.conversation.snoozeCustom}
            required
            hint={zoneHint(now, timezone, language)}
            value={custom}
            onChange={(e) => {
              setCustom(e.target.value);
              setError(null);
            }}
          />
        ) : null}
        <TextField
          label={copy.conversation.snoozeReason}
          required
          value={reason}
          onChange={(e) => {
            setReason(e.target.value);
            setError(null);
          }}
        />
        {error ? <Notice tone="error">{error}</Notice> : null}
      </form>
    </Sheet>
  );
}
