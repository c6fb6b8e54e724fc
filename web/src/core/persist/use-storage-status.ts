// The save status as the screens show it: "saved" and "error" at once, "saving" only when a write is still
// running 400 ms later, so that ordinary saves of tens of milliseconds never make anything pulse.
import { useEffect, useState } from "react";
import { getStorageStatus, STORAGE_STATUS_EVENT, type StorageStatus } from "./persistence";

export const SAVING_SHOW_DELAY_MS = 400;

export function useStorageStatus(enabled = true): StorageStatus {
  const [shown, setShown] = useState<StorageStatus>(getStorageStatus);

  useEffect(() => {
    if (!enabled) return;
    let wait: ReturnType<typeof setTimeout> | undefined;
    const follow = (): void => {
      clearTimeout(wait);
      wait = undefined;
      const live = getStorageStatus();
      if (live !== "saving") {
        setShown(live);
        return;
      }
      wait = setTimeout(() => {
        if (getStorageStatus() === "saving") setShown("saving");
      }, SAVING_SHOW_DELAY_MS);
    };
    follow();
    window.addEventListener(STORAGE_STATUS_EVENT, follow);
    return () => {
      clearTimeout(wait);
      window.removeEventListener(STORAGE_STATUS_EVENT, follow);
    };
  }, [enabled]);

  return shown;
}
