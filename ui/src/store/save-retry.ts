// Saves that failed (a full disk, a folder made read-only) are tried again
// by themselves: after a delay that doubles from RETRY_FIRST_MS up to
// RETRY_LAST_MS, and at once when the data folder reports a change (space
// may have been freed, the folder made writable). A later save of the same
// document replaces the retry; a success ends it.
import type { SaveQueue, Write } from './save-queue';

export const RETRY_FIRST_MS = 1000;
export const RETRY_LAST_MS = 60_000;

export interface SaveRetry {
  /** The save under `key` failed: `again` is issued after the next delay. */
  failed(key: string, again: Write): void;
  succeeded(key: string): void;
  /** Issues every failing save now. */
  retryNow(): void;
  /** The keys whose last save failed. */
  failing(): string[];
}

export function createSaveRetry(queue: SaveQueue): SaveRetry {
  const delays = new Map<string, { delay: number; again: Write }>();
  return {
    failed(key, again) {
      const before = delays.get(key)?.delay;
      const delay = before === undefined ? RETRY_FIRST_MS : Math.min(before * 2, RETRY_LAST_MS);
      delays.set(key, { delay, again });
      queue.schedule(key, delay, again);
    },
    succeeded: (key) => void delays.delete(key),
    retryNow() {
      for (const [key, { again }] of delays) queue.schedule(key, 0, again);
    },
    failing: () => [...delays.keys()],
  };
}
