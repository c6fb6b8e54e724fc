// The one transient notice, and the storage layer's news turned into it.
import { useEffect } from "react";
import { copy } from "../../copy";
import { STORAGE_ERROR_EVENT, STORAGE_RECOVERED_EVENT } from "../../core/persist";
import type { Controller } from "../controller";

export const NOTICE_MS = 8_000;

/** 4. A notice clears itself 8 s after it was set; a new one starts the 8 s again. */
export function useNoticeTimeout(c: Controller): void {
  const { clock } = c.deps;
  const { noticeSerial, setNotice } = c;
  useEffect(() => {
    if (noticeSerial === 0) return;
    const timer = clock.setTimeout(() => setNotice(null), NOTICE_MS);
    return () => clock.clearTimeout(timer);
  }, [noticeSerial, clock, setNotice]);
}

/** 32. A read from the backup copy, and every failed save, become notices; a full record says so. */
export function useStorageNotices(c: Controller): void {
  const { setNotice } = c;
  useEffect(() => {
    const recovered = () => setNotice(copy.shell.recovered);
    const failed = (event: Event) => {
      const full = event instanceof CustomEvent && (event.detail as { full?: unknown } | null)?.full === true;
      setNotice(full ? copy.core.recordFull : copy.shell.saveFailed);
    };
    window.addEventListener(STORAGE_RECOVERED_EVENT, recovered);
    window.addEventListener(STORAGE_ERROR_EVENT, failed);
    return () => {
      window.removeEventListener(STORAGE_RECOVERED_EVENT, recovered);
      window.removeEventListener(STORAGE_ERROR_EVENT, failed);
    };
  }, [setNotice]);
}
