// A value computed once its inputs have stopped changing for a moment, off
// the keystroke: reading task candidates out of a long page takes longer than
// a frame, and typing must never wait for it.
import { useEffect, useState } from 'preact/hooks';

export const SETTLE_MS = 150;

export function useSettled<T>(compute: () => T, initial: T, inputs: readonly unknown[]): T {
  const [value, setValue] = useState(initial);
  useEffect(() => {
    const timer = setTimeout(() => setValue(compute()), SETTLE_MS);
    return () => clearTimeout(timer);
    // The inputs are the dependencies; `compute` is read from the same render.
  }, inputs);
  return value;
}
