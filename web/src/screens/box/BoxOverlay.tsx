// The Box as the frame's overlay: this account's draft, the send path of the item actions and the live receipt.
import { useSyncExternalStore } from "react";
import { pathOf } from "../../core/records/subjects";
import { activeSubjects } from "../../core/actions";
import { flushDraftSave } from "../../core/persist";
import type { WorkScreenProps } from "../queue";
import { useDraftStore } from "../../core/state";
import { Box } from "./Box";
import { ComposerReceipt } from "./ComposerReceipt";
import { receiptSubjectActions, type ReceiptCompanyProps } from "../subjects";

export function BoxOverlay(props: WorkScreenProps & ReceiptCompanyProps) {
  const items = props.actions.items;
  const draft = useDraftStore(props.store, (view) => view.composerDrafts?.[props.draftAccount] ?? null);
  const submitted = useSyncExternalStore(items?.subscribe ?? (() => () => {}), () => items?.submittedItemId() ?? null);
  if (!items) return null;
  const state = props.state;
  const companyId = props.session?.companyId ?? "";
  const names = new Map(state.people.map((p) => [p.id, p.name]));
  const areas = activeSubjects(state, companyId).map((a) => ({
    id: a.id,
    name: pathOf(state.areas, a.id),
    ownerName: a.ownerId ? (names.get(a.ownerId) ?? null) : null,
    ownerNames: (a.ownerIds ?? []).map((id) => names.get(id) ?? "").filter((n) => n !== ""),
  }));
  const capability = state.attachmentCapability;
  const close = () => {
    items.setSubmittedItemId(null);
    props.actions.closeOverlay();
  };
  return (
    <Box
      key={props.draftAccount}
      guardReceiptStorage={submitted !== null}
      timezone={state.timezone}
      toCompany={props.flags.toCompany}
      initialDraft={draft}
      onDraftChange={(next, immediate) => items.saveDraft(next, immediate)}
      onRetrySave={() => items.saveDraft(null)}
      // The draft save waiting for its timer is written before the Box goes.
      onFlushDraft={() => flushDraftSave(props.store.get)}
      attachmentsEnabled={capability?.enabled ?? false}
      dictationEnabled={state.dictation === true}
      maxAttachmentBytes={capability?.maxBytes ?? 26_214_400}
      areas={areas}
      people={state.people.filter((p) => p.deactivatedAt == null).map((p) => p.name)}
      firstRequest={props.flags.firstRequest === true}
      examples={props.flags.firstExamples ?? []}
      // Only where a talk can start; the text goes with it, and the Box closes.
      onStartOther={
        props.flags.talks && props.actions.startTalk
          ? (kind, text) => {
              close();
              props.actions.startTalk!(kind, text);
            }
          : undefined
      }
      onSubmit={items.onSubmit}
      onAnswer={items.onAnswer}
      onShowReceipt={() => {
        close();
        props.actions.showPlace("sent");
      }}
      onClose={close}
      liveReceipt={
        submitted ? (
          <ComposerReceipt
            store={props.store}
            itemId={submitted}
            toCompany={props.flags.toCompany}
            onChoose={(item, areaId) => items.chooseItemSubject(item, areaId)}
            {...(props.actions.company && !props.flags.collaborator
              ? receiptSubjectActions(props.actions.company, (text) => props.actions.notice?.(text))
              : {})}
            onClaim={items.claimItem}
            onClose={close}
          />
        ) : undefined
      }
    />
  );
}
