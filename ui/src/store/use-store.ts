// Subscribes a Preact component to the part of a store it reads: the
// component redraws only when the selected value changes.
import { useLayoutEffect, useReducer, useRef } from 'preact/hooks';
import type { Store } from './create-store';

export function useSelector<S extends object, T>(
  store: Store<S>,
  select: (state: S) => T,
  equal: (a: T, b: T) => boolean = Object.is,
): T {
  const [, redraw] = useReducer((n: number) => n + 1, 0);
  const value = select(store.get());
  const latest = useRef({ select, equal, value });
  latest.current = { select, equal, value };
  useLayoutEffect(() => {
    const check = (state: S) => {
      const { select: pick, equal: same, value: shown } = latest.current;
      if (!same(pick(state), shown)) redraw(0);
    };
    const stop = store.subscribe(check);
    // A change between the render and this subscription is not missed.
    check(store.get());
    return stop;
  }, [store]);
  return value;
}
