// Where the person was when Ask AI opened: the subject (or task) on screen, in memory only.

export interface AskPlace {
  kind: "subject" | "task";
  id: string;
  label?: string;
}

let place: AskPlace | null = null;

export function getAskPlace(): AskPlace | null {
  return place;
}

export function setAskPlace(next: AskPlace | null): void {
  place = next;
}
