// A row that goes from under the keyboard focus (checked off into a closed
// done list, deleted) takes the focus with it, and a keyboard user would be
// left nowhere: the next Tab starts again at the top. The row about to go
// is remembered with its neighbours, and after the render the focus moves to
// the nearest row still shown (the next one first), or to the input when no
// row is left.
import type { RefObject } from 'preact';
import { useLayoutEffect, useMemo } from 'preact/hooks';

export interface RowFocus {
  /** Call before the row `id` may leave the list. */
  leaving(id: string): void;
}

const ROW = '.task-row[data-id]';

export function useRowFocus(view: RefObject<HTMLElement>, input: string): RowFocus {
  const pending = useMemo(() => ({ order: null as string[] | null }), []);

  useLayoutEffect(() => {
    const order = pending.order;
    const root = view.current;
    if (!order || !root) return;
    pending.order = null;
    const now = document.activeElement;
    if (now && now !== document.body && now.isConnected) return;
    for (const id of order) {
      const box = root.querySelector<HTMLElement>(`${ROW}[data-id="${CSS.escape(id)}"] .check`);
      if (box) return void box.focus();
    }
    root.querySelector<HTMLElement>(input)?.focus();
  });

  return useMemo(
    () => ({
      leaving(id) {
        const root = view.current;
        const row = root?.querySelector(`${ROW}[data-id="${CSS.escape(id)}"]`);
        if (!root || !row || !row.contains(document.activeElement)) return;
        const ids = [...root.querySelectorAll<HTMLElement>(ROW)].map((r) => r.dataset.id ?? '');
        const at = ids.indexOf(id);
        // The rows after it nearest first, then those before it.
        pending.order = [...ids.slice(at + 1), ...ids.slice(0, at).reverse()];
      },
    }),
    [],
  );
}
