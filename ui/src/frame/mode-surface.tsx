// The three mode sections, all mounted; only the current one shows and takes input.
// Each view's code is a chunk of its own: the frame paints without them, and
// the current mode's view is the one the content waits for. The TASK view
// mounts the first time its mode shows and stays while the surface does: a
// long task list costs no memory until it is opened. The board and AI views
// mount with the surface: the AI view's address field is there before the
// pane's first placement, which opens the page the field holds.
import { useRef, useState } from 'preact/hooks';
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

/** Whether the view of `mode` has its code (or failed to get it: its
 *  section then says so), fetching it when not; once true, stays true (a
 *  later mode shows its view as soon as it arrives). */
export function useModeViewReady(mode: Mode | null): boolean {
  const [, arrived] = useState(0);
  const ready = useRef(false);
  if (!ready.current && mode !== null) {
    if (VIEWS[mode].settled()) ready.current = true;
    // Asked for while rendering: an effect would wait for the next frame.
    else void VIEWS[mode].load().then(() => arrived((n) => n + 1));
  }
  return ready.current;
}

export function ModeSurface({ mode }: { mode: Mode }) {
  const opened = useRef(new Set<Mode>(['board', 'ai'])).current;
  opened.add(mode);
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
            <ViewBoundary>{opened.has(section) && <View />}</ViewBoundary>
          </section>
        );
      })}
    </main>
  );
}
