// Work the first screen does not draw waits until that screen is on screen: a frame's callback runs before the
// frame is painted, and a timeout it sets runs after. Once the page has painted, nothing waits any more.
import { useEffect, useState } from "react";

let painted = false;

/** Runs `run` once the next frame has been painted; answers a cancel. */
export function afterNextPaint(run: () => void): () => void {
  let timer: ReturnType<typeof setTimeout> | null = null;
  const frame = requestAnimationFrame(() => (timer = setTimeout(run, 0)));
  return () => {
    cancelAnimationFrame(frame);
    if (timer !== null) clearTimeout(timer);
  };
}

/** False until the page's first screen has been painted, then true for the page's life (remounts included). */
export function useFirstPaintDone(): boolean {
  const [done, setDone] = useState(painted);
  useEffect(() => {
    if (done) return;
    return afterNextPaint(() => {
      painted = true;
      setDone(true);
    });
  }, [done]);
  return done;
}
