// Whether the service can transcribe speech; the writing boxes show a microphone only then.
import { useSyncExternalStore } from "react";

let available = false;
const listeners = new Set<() => void>();

export function setDictationAvailable(flag: boolean): void {
  const next = flag === true;
  if (next === available) return;
  available = next;
  for (const listener of [...listeners]) listener();
}

export function dictationAvailable(): boolean {
  return available;
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => void listeners.delete(listener);
}

export function useDictationAvailable(): boolean {
  return useSyncExternalStore(subscribe, dictationAvailable, dictationAvailable);
}
