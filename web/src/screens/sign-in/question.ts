// One question at a time from the API client to a screen: a newer question cancels the one before it.
import { useSyncExternalStore } from "react";

export interface Asked<Q, A> {
  question: Q;
  answer(value: A): void;
  cancel(): void;
}

export interface QuestionSlot<Q, A> {
  ask(question: Q): Promise<A>;
  current(): Asked<Q, A> | null;
  subscribe(listener: () => void): () => void;
}

export function questionSlot<Q, A>(cancelled: () => Error): QuestionSlot<Q, A> {
  let asked: Asked<Q, A> | null = null;
  const listeners = new Set<() => void>();
  const changed = () => {
    for (const listener of [...listeners]) listener();
  };
  return {
    ask(question) {
      asked?.cancel();
      return new Promise<A>((resolve, reject) => {
        const entry: Asked<Q, A> = {
          question,
          answer(value) {
            if (asked !== entry) return;
            asked = null;
            changed();
            resolve(value);
          },
          cancel() {
            if (asked !== entry) return;
            asked = null;
            changed();
            reject(cancelled());
          },
        };
        asked = entry;
        changed();
      });
    },
    current: () => asked,
    subscribe(listener) {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
  };
}

export function useQuestion<Q, A>(slot: QuestionSlot<Q, A>): Asked<Q, A> | null {
  return useSyncExternalStore(slot.subscribe, slot.current, slot.current);
}
