// A component whose code the first paint does not need: its module is a
// chunk of its own, fetched when the component first renders or when asked
// for ahead of that (load), and rendered once it has arrived. Until then it
// renders nothing. A module that cannot be loaded throws while rendering,
// so the nearest error boundary says so rather than leaving a blank.
import type { ComponentType, FunctionComponent } from 'preact';
import { useState } from 'preact/hooks';

export interface Deferred<P> {
  /** Renders the component once its code is there, nothing before. */
  View: FunctionComponent<P>;
  /** Fetches the code (once; again after a failure). */
  load(): Promise<unknown>;
  /** Whether the fetch has ended, in the component's arrival or in a failure. */
  settled(): boolean;
}

export function deferred<P extends object>(importer: () => Promise<ComponentType<P>>): Deferred<P> {
  let component: ComponentType<P> | null = null;
  let failure: unknown = null;
  let loading: Promise<unknown> | null = null;
  const load = () =>
    (loading ??= importer().then(
      (loaded) => {
        component = loaded;
        failure = null;
      },
      (error: unknown) => {
        failure = error;
        loading = null;
      },
    ));

  function View(props: P) {
    const [, arrived] = useState(0);
    // Asked for while rendering, not in an effect: an effect waits for the
    // next frame, and the fetch need not. Asking again costs nothing.
    if (component === null && failure === null) void load().then(() => arrived((n) => n + 1));
    if (failure !== null) throw failure;
    const Loaded = component;
    return Loaded === null ? null : <Loaded {...props} />;
  }

  return { View, load, settled: () => component !== null || failure !== null };
}
