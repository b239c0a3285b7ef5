// Shared set-up of the store tests: a fake clock, and a store started on a
// fake bridge that holds the given files.
import { afterEach, beforeEach, vi } from 'vitest';
import { setBridge } from '../bridge/bridge';
import { createAppStore } from '../store/app-store';
import { createFakeBridge, type FakeFiles } from './fake-bridge';

/** Fake timers and Date from `now` for every test of the file; the bridge is reset after each. */
export function useFakeClock(now: number): void {
  beforeEach(() => {
    vi.useFakeTimers({ now });
  });
  afterEach(() => {
    vi.useRealTimers();
    setBridge(undefined);
  });
}

/**
 * Starts a store on the files. With `settle`, lets the start-up writes go by
 * and forgets the calls so far, so a test sees only what it causes itself.
 */
export async function startStore(files: FakeFiles = {}, { settle = false } = {}) {
  const fake = createFakeBridge({ files });
  setBridge(fake);
  const store = createAppStore();
  await store.init();
  if (settle) {
    await vi.advanceTimersByTimeAsync(1000);
    fake.calls.length = 0;
  }
  return { fake, store, state: () => store.get() };
}
