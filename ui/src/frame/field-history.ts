// One text field's undo history: the states the field has shown, newest
// last, and the one it shows now. The web view's own history is one stack
// for the whole page, so its undo can step into another field, and after the
// program has set a field's value it replays typing onto text that is no
// longer there. This history belongs to one field and only ever returns it to
// a state it really showed.

export interface FieldState {
  value: string;
  start: number;
  end: number;
}

/** Typing and deleting in one place gather into one step; anything else is a step of its own. */
export type EditKind = 'insert' | 'delete' | 'other';

export const HISTORY_LIMIT = 100;

export class FieldHistory {
  private states: FieldState[];
  private at = 0;
  /** The kind of the edit that made the current state, while it may still grow. */
  private run: EditKind | null = null;

  constructor(initial: FieldState) {
    this.states = [initial];
  }

  /**
   * Notes one edit by the user. `composing`: part of an input-method
   * composition, which always joins the run it belongs to.
   */
  record(before: FieldState, after: FieldState, kind: EditKind, composing = false): void {
    this.follow(before);
    const last = this.states[this.at];
    const continues =
      this.at > 0 &&
      kind !== 'other' &&
      kind === this.run &&
      (composing || (before.start === before.end && last.start === last.end && before.start === last.end));
    if (continues) {
      this.states[this.at] = after;
    } else {
      this.states.splice(this.at + 1);
      this.states.push(after);
      if (this.states.length > HISTORY_LIMIT) this.states.shift();
      this.at = this.states.length - 1;
    }
    this.run = kind;
  }

  /** The state to show for an undo, or null when there is none. */
  undo(now: FieldState): FieldState | null {
    this.follow(now);
    if (this.at === 0) return null;
    this.run = null;
    return this.states[--this.at];
  }

  /** The state to show for a redo, or null when there is none. */
  redo(now: FieldState): FieldState | null {
    this.follow(now);
    if (this.at === this.states.length - 1) return null;
    this.run = null;
    return this.states[++this.at];
  }

  /**
   * A value this history did not make was set by the program (a line filed
   * and cleared, a page address shown): the history starts afresh from it,
   * so nothing before it can be replayed onto it.
   */
  private follow(now: FieldState): void {
    if (this.states[this.at].value === now.value) return;
    this.states = [now];
    this.at = 0;
    this.run = null;
  }
}
