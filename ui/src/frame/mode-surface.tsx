// The three mode sections, all mounted; only the current one shows and takes input.
// Each view's code is a chunk of its own: the frame paints without them, and
// the current mode's view is the one the content waits for.
import { useEffect, useState } from 'preact/hooks';
import type { Mode } from '../store/records';
import { deferred, type Deferred } from './deferred';
import { ViewBoundary } from './view-boundary';

const VIEWS: Record<Mode, Deferred<object>> = {
  board: deferred(() => import('../board/board-view').then((m) => m.BoardView)),
  tasks: deferred(() => import('../tasks/tasks-view').then((m) => m.TasksView)),
  ai: deferred(() => import('../ai/ai-view').then((m) => m.AiView)),
};

const SECTIONS: ReadonlyArray<[Mode, string]> = [
  ['board', 'board-section'],
  ['tasks', 'tasks-section'],
  ['ai', 'ai-section'],
];

/** Starts fetching every mode view's code, `first` before the others. */
export function loadModeViews(first: Mode): Promise<unknown> {
  const current = VIEWS[first].load();
  return Promise.all([current, ...SECTIONS.map(([mode]) => VIEWS[mode].load())]);
}

/** Whether the view of `mode` has its code, fetching it when not; once true,
 *  stays true (a later mode shows its view as soon as it arrives). */
export function useModeViewReady(mode: Mode | null): boolean {
  const [ready, setReady] = useState(false);
  useEffect(() => {
    if (ready || mode === null) return;
    if (VIEWS[mode].ready()) {
      setReady(true);
      return;
    }
    let current = true;
    // A failed fetch shows too: the section's boundary tells what went wrong.
    void VIEWS[mode].load().finally(() => current && setReady(true));
    return () => {
      current = false;
    };
  }, [mode, ready]);
  return ready || (mode !== null && VIEWS[mode].ready());
}

export function ModeSurface({ mode }: { mode: Mode }) {
  return (
    <main class="surface">
      {SECTIONS.map(([section, className]) => {
        const active = section === mode;
        const { View } = VIEWS[section];
        return (
          <section
            key={section}
            class={`mode-section ${className}${active ? ' is-active' : ''}`}
            aria-hidden={!active}
            inert={!active}
          >
            <ViewBoundary>
              <View />
            </ViewBoundary>
          </section>
        );
      })}
    </main>
  );
}
