// The editor states of the pages not on screen: text, selection, undo
// history and scroll place, kept while another page is shown or the board is
// folded away, so coming back to a page finds it as it was left. The board
// owns one for as long as the document runs and prunes it as pages go.
import type { EditorState, StateEffect } from '@codemirror/state';

export interface ParkedPage {
  state: EditorState;
  /** Restores the scroll place when dispatched. */
  scroll: StateEffect<unknown>;
}

export interface PageStates {
  get(id: number): ParkedPage | undefined;
  park(id: number, page: ParkedPage): void;
  /** Drops the states of pages that are gone (a new page may reuse an id). */
  forgetAllBut(ids: Iterable<number>): void;
}

export function createPageStates(): PageStates {
  const parked = new Map<number, ParkedPage>();
  return {
    get: (id) => parked.get(id),
    park: (id, page) => void parked.set(id, page),
    forgetAllBut(ids) {
      const keep = new Set(ids);
      for (const id of parked.keys()) if (!keep.has(id)) parked.delete(id);
    },
  };
}

/** The board's pages: the board view mounts and unmounts with the mode, the states stay. */
export const boardPageStates = createPageStates();
