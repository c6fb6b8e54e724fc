// The administrator's company setup on the People page: describe the company, get subject suggestions, put the
// chosen ones on the map with the administrator as their first owner.
import { useState } from "react";
import { trimText, type Area } from "@orvanet/shared";
import { copy } from "../../copy";
import { addArea, draftMap, failureText } from "../../core/api";
import { id as freshId } from "../../core/records/ids";
import { useStore, type Store } from "../../core/state";
import { Button, Checkbox, Notice, Panel, TextArea } from "../../ui";
import "./subjects.css";

export interface CompanySetupProps {
  store: Store;
  token: string;
  active: boolean;
  onClose: () => void;
}

const key = (name: string) => trimText(name).toLocaleLowerCase("en-US");

export function CompanySetup({ store, token, active, onClose }: CompanySetupProps) {
  const areas = useStore(store, (s) => s.areas);
  const meId = useStore(store, (s) => s.meId);
  const [description, setDescription] = useState("");
  const [names, setNames] = useState<string[] | null>(null);
  const [chosen, setChosen] = useState<string[]>([]);
  const [busy, setBusy] = useState<"suggest" | "add" | null>(null);
  const [status, setStatus] = useState<{ tone: "success" | "error" | "info"; text: string } | null>(null);
  if (!active) return null;

  const taken = new Set(
    areas.filter((a) => a.archivedAt == null && (a.parentId ?? null) === null).map((a) => key(a.name)),
  );

  const suggest = async () => {
    setBusy("suggest");
    setStatus(null);
    try {
      const answer = await draftMap(description);
      const list = [
        ...new Set(
          (answer.subjects ?? []).map((s) => trimText(String(s.name ?? ""))).filter((n) => n !== "" && n.length <= 60),
        ),
      ];
      setNames(list);
      setChosen(list.filter((n) => !taken.has(key(n))));
      if (list.length === 0) setStatus({ tone: "info", text: copy.map.setupNone });
    } catch (failure) {
      setStatus({ tone: "error", text: failureText(failure) });
    } finally {
      setBusy(null);
    }
  };

  const add = async () => {
    setBusy("add");
    setStatus(null);
    let added = 0;
    try {
      for (const name of chosen) {
        if (taken.has(key(name))) continue;
        const area: Area = {
          id: freshId("a"),
          companyId: store.get().people.find((p) => p.id === meId)?.companyId ?? "",
          name,
          aliases: [],
          ownerId: meId,
          ownerIds: [meId],
          fallbackId: null,
          parentId: null,
          archivedAt: null,
        };
        const answer = await addArea(token, area);
        store.set((s) => ({
          areas: s.areas.some((a) => a.id === answer.area.id)
            ? s.areas.map((a) => (a.id === answer.area.id ? answer.area : a))
            : [...s.areas, answer.area],
        }));
        added++;
      }
      setNames(null);
      setChosen([]);
      setStatus({ tone: "success", text: copy.map.setupAdded(added) });
    } catch (failure) {
      setStatus({ tone: "error", text: failureText(failure) });
    } finally {
      setBusy(null);
    }
  };

  return (
    <Panel
      title={copy.map.setupTitle}
      description={copy.map.setupIntro}
      actions={<Button onClick={onClose}>{copy.map.close}</Button>}
      className="company-setup-panel"
    >
      <div className="company-setup">
        <TextArea
          label={copy.map.setupDescribe}
          placeholder={copy.map.setupPlaceholder}
          rows={3}
          autoResize
          maxRows={8}
          value={description}
          onChange={(e) => setDescription(e.currentTarget.value)}
        />
        <div className="ui-row">
          <Button
            loading={busy === "suggest"}
            disabled={busy !== null || trimText(description) === ""}
            onClick={() => void suggest()}
          >
            {busy === "suggest" ? copy.map.setupSuggesting : copy.map.setupSuggest}
          </Button>
        </div>
        {names && names.length > 0 ? (
          <fieldset className="people-subjects">
            <legend className="people-subjects__legend">{copy.map.setupSuggestions}</legend>
            <div className="company-setup__list">
              {names.map((name) => (
                <Checkbox
                  key={name}
                  label={name}
                  description={taken.has(key(name)) ? copy.map.setupExists : undefined}
                  disabled={taken.has(key(name))}
                  checked={chosen.includes(name)}
                  onChange={(e) =>
                    setChosen(e.currentTarget.checked ? [...chosen, name] : chosen.filter((n) => n !== name))
                  }
                />
              ))}
            </div>
          </fieldset>
        ) : null}
        {names && chosen.length > 0 ? (
          <div className="ui-row">
            <Button variant="primary" loading={busy === "add"} disabled={busy !== null} onClick={() => void add()}>
              {copy.map.setupAdd}
            </Button>
          </div>
        ) : null}
        {status ? (
          <Notice tone={status.tone} onDismiss={() => setStatus(null)}>
            {status.text}
          </Notice>
        ) : null}
      </div>
    </Panel>
  );
}
