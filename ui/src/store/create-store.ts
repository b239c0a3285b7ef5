// A minimal observable state container: read, shallow-merge, subscribe.
export type Listener<S> = (state: S, previous: S) => void;

export interface Store<S extends object> {
  get(): S;
  /** Merges the given top-level fields and tells every subscriber. */
  set(patch: Partial<S>): void;
  subscribe(listener: Listener<S>): () => void;
}

export function createStore<S extends object>(initial: S): Store<S> {
  let state = initial;
  const listeners = new Set<Listener<S>>();
  return {
    get: () => state,
    set(patch) {
      const previous = state;
      state = { ...state, ...patch };
      for (const listener of [...listeners]) listener(state, previous);
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
  };
}
