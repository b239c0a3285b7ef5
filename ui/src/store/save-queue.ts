// Delayed writes under keys: each key has at most one pending timer, and
// scheduling it again restarts the delay, so a burst of changes becomes one
// write of the value current when the timer fires.

export type Write = () => Promise<unknown> | void;

export interface SaveQueue {
  schedule(key: string, delayMs: number, write: Write): void;
  /** Drops the pending write of `key`, if any. */
  cancel(key: string): void;
  isPending(key: string): boolean;
  /** Issues every pending write at once; resolves when all have answered. */
  flushAll(): Promise<void>;
}

export function createSaveQueue(): SaveQueue {
  const pending = new Map<string, { timer: ReturnType<typeof setTimeout>; write: Write }>();

  const run = (key: string) => {
    const entry = pending.get(key);
    if (!entry) return undefined;
    clearTimeout(entry.timer);
    pending.delete(key);
    return entry.write();
  };

  return {
    schedule(key, delayMs, write) {
      const entry = pending.get(key);
      if (entry) clearTimeout(entry.timer);
      pending.set(key, { timer: setTimeout(() => void run(key), delayMs), write });
    },
    cancel(key) {
      const entry = pending.get(key);
      if (entry) clearTimeout(entry.timer);
      pending.delete(key);
    },
    isPending: (key) => pending.has(key),
    async flushAll() {
      await Promise.allSettled([...pending.keys()].map((key) => run(key)));
    },
  };
}
