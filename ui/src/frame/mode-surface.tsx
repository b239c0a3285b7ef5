// The three mode sections, all mounted; only the current one shows and takes input.
import type { ComponentType } from 'preact';
import type { Mode } from '../store/records';
import { AiView } from '../ai/ai-view';
import { BoardView } from '../board/board-view';
import { TasksView } from '../tasks/tasks-view';
import { ViewBoundary } from './view-boundary';

const SECTIONS: ReadonlyArray<[Mode, string, ComponentType]> = [
  ['board', 'board-section', BoardView],
  ['tasks', 'tasks-section', TasksView],
  ['ai', 'ai-section', AiView],
];

export function ModeSurface({ mode }: { mode: Mode }) {
  return (
    <main class="surface">
      {SECTIONS.map(([section, className, View]) => {
        const active = section === mode;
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
