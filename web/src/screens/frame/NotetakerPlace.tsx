// The Notetaker page: the meeting notes page with the recording's state, and a plain word that recording needs a
// service this build does not reach, so the page never seems to promise a recording it cannot make.
import { copy } from "../../copy";
import { EmptyState, Icon } from "../../ui";
import { NotetakerPage } from "../voice";
import type { ScreenProps } from "./types";

export function NotetakerPlace(props: ScreenProps) {
  const people = props.state.people.filter((p) => p.deactivatedAt === null && p.membershipKind !== "collaborator").map((p) => ({ id: p.id, name: p.name }));
  return (
    <>
      <EmptyState icon={<Icon name="attach" size={24} />} title={copy.frame.notetaker} description={copy.frame.notetakerNoService} />
      {props.token ? <NotetakerPage key={props.draftAccount} token={props.token} people={people} onOpened={(id) => props.setExternalWrapupId(id)} /> : null}
    </>
  );
}
