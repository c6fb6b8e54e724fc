// One request shown in its subject's context: where it sits, what is next to it, and for held work the
// sender's choice of subject.
import { useState } from "react";
import { areaOwners, childrenOf, subjectPath } from "@orvanet/shared";
import { copy } from "../../copy";
import { leafSubjects } from "../../core/records/subjects";
import { useStore, type Store } from "../../core/state";
import { Badge, Button, Dialog, DialogClose, Notice } from "../../ui";
import { PersonAvatar } from "../../ui/frame";
import "./subjects.css";
import { failureText } from "../../core/api";

export interface ContextSceneProps {
  store: Store;
  itemId: string;
  now?: string;
  onChooseSubject: (areaId: string) => Promise<void>;
  onClose: () => void;
}

export function ContextScene({ store, itemId, onChooseSubject, onClose }: ContextSceneProps) {
  const item = useStore(store, (s) => s.items.find((i) => i.id === itemId));
  const areas = useStore(store, (s) => s.areas);
  const people = useStore(store, (s) => s.people);
  const meId = useStore(store, (s) => s.meId);
  const [busy, setBusy] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const nameOf = (id: string | null | undefined) => people.find((p) => p.id === id)?.name ?? "";

  const area = item?.areaId ? areas.find((a) => a.id === item.areaId) : undefined;
  const held = item !== undefined && (item.state === "needs_routing" || item.state === "clarifying");
  const mayChoose = held && item?.senderId === meId;
  const siblings = area ? childrenOf(areas, area.parentId ?? null).filter((a) => a.id !== area.id) : [];
  const choices = mayChoose ? leafSubjects(areas.filter((a) => a.companyId === item!.companyId)) : [];

  const choose = async (areaId: string) => {
    setBusy(areaId);
    setError(null);
    try {
      await onChooseSubject(areaId);
      onClose();
    } catch (failure) {
      setError(failureText(failure));
    } finally {
      setBusy(null);
    }
  };

  return (
    <Dialog
      open
      onOpenChange={(open) => !open && onClose()}
      title={copy.map.contextTitle}
      size="md"
      footer={
        <DialogClose asChild>
          <Button>{copy.map.close}</Button>
        </DialogClose>
      }
    >
      {!item ? (
        <Notice tone="warning">{copy.shell.requestGone}</Notice>
      ) : (
        <div className="context-scene">
          <div className="ui-row">
            <PersonAvatar person={people.find((p) => p.id === item.senderId)} size="sm" decorative />
            <span>{item.senderId === meId ? copy.map.sentByYou : copy.map.sentBy(nameOf(item.senderId))}</span>
            {item.urgent ? <Badge tone="danger">!</Badge> : null}
          </div>
          <p className="context-scene__body">{item.body}</p>
          {area ? (
            <div className="ui-stack">
              <strong>{subjectPath(areas, area.id)}</strong>
              <span className="ui-muted">
                {copy.map.owners}: {areaOwners(area).map(nameOf).filter(Boolean).join(", ") || copy.map.noOwners}
              </span>
              {siblings.length > 0 ? (
                <span className="ui-muted">
                  {copy.map.siblings}: {siblings.map((s) => s.name).join(", ")}
                </span>
              ) : null}
            </div>
          ) : (
            <p className="ui-muted">{copy.map.notRouted}</p>
          )}
          {choices.length > 0 ? (
            <div className="ui-stack">
              <strong>{copy.map.chooseSubject}</strong>
              <div className="context-scene__choices">
                {choices.map((choice) => (
                  <Button
                    key={choice.id}
                    size="sm"
                    loading={busy === choice.id}
                    disabled={busy !== null}
                    onClick={() => void choose(choice.id)}
                  >
                    {subjectPath(areas, choice.id)}
                  </Button>
                ))}
              </div>
            </div>
          ) : null}
          {error ? <Notice tone="error">{error}</Notice> : null}
        </div>
      )}
    </Dialog>
  );
}
