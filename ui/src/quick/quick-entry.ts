// The quick input window's entry: the line, its target, the messages and the
// pending hide, from one opening by the hotkey to the window hiding again.
// The view draws this state and forwards keys and clicks to it.
import { hideQuick, loadConfigValue } from '../bridge/commands';
import { createStore, type Store } from '../store/create-store';
import { saveFailedText } from '../store/failure-text';
import { fileAsMemoLine, fileAsTask } from './quick-filing';

export type QuickTarget = 'task' | 'memo';

export interface QuickState {
  target: QuickTarget;
  text: string;
  flash: string;
  error: string;
  /** A submission runs or its confirmation shows; the input is disabled. */
  busy: boolean;
  /** Counts openings, so the view can move the focus after each one. */
  openings: number;
}

export const CONFIRM_MS = 700;
export const FLASH_TEXT: Record<QuickTarget, string> = {
  task: 'TASK へ追加しました',
  memo: 'メモへ追記しました',
};

export interface QuickEntry {
  state: Store<QuickState>;
  /** "quick:open": a fresh entry, the target read from the settings. */
  open(): void;
  setText(text: string): void;
  setTarget(target: QuickTarget): void;
  toggleTarget(): void;
  /** Enter. Resolves when the filing has answered (the hide comes later). */
  submit(): Promise<void>;
  /** Escape, or an empty Enter. */
  close(): void;
}

export interface QuickEntryDeps {
  fileAsTask: (text: string) => Promise<string | null>;
  fileAsMemoLine: (text: string) => Promise<string | null>;
}

const ignore = () => {};

export function createQuickEntry(deps: QuickEntryDeps = { fileAsTask: (t) => fileAsTask(t), fileAsMemoLine }): QuickEntry {
  const state = createStore<QuickState>({ target: 'task', text: '', flash: '', error: '', busy: false, openings: 0 });
  let hideTimer: ReturnType<typeof setTimeout> | null = null;
  // A filing reads, changes and writes whole files: a second one must never
  // run beside it, not even after a new opening.
  let filing = false;
  // Set once the user picks a target in this opening. The settings answer
  // can arrive after a Tab typed right behind the hotkey; it must not undo it.
  let chosen = false;
  const choose = (target: QuickTarget) => {
    chosen = true;
    state.set({ target });
  };

  const cancelHide = () => {
    if (hideTimer !== null) clearTimeout(hideTimer);
    hideTimer = null;
  };

  const close = () => {
    state.set({ text: '', error: '' });
    hideQuick().catch(ignore);
  };

  return {
    state,
    open() {
      cancelHide();
      chosen = false;
      const opening = state.get().openings + 1;
      state.set({ text: '', flash: '', error: '', busy: filing, openings: opening });
      loadConfigValue().then((config) => {
        if (chosen || state.get().openings !== opening) return;
        const target = (config as { quickTarget?: unknown } | null)?.quickTarget;
        state.set({ target: target === 'memo' ? 'memo' : 'task' });
      }, ignore);
    },
    setText: (text) => state.set({ text }),
    setTarget: choose,
    toggleTarget: () => choose(state.get().target === 'task' ? 'memo' : 'task'),
    close,
    async submit() {
      const { busy, text, target } = state.get();
      if (busy) return;
      if (text.trim() === '') return close();
      state.set({ busy: true, error: '' });
      filing = true;
      // A new opening during the filing started a fresh entry: a success is
      // not confirmed there, a failure still tells and gives the line back.
      const opening = state.get().openings;
      const current = () => state.get().openings === opening;
      const refused = (error: string) =>
        state.set(current() || state.get().text !== '' ? { error, busy: false } : { error, busy: false, text });
      try {
        const refusal = await (target === 'task' ? deps.fileAsTask(text) : deps.fileAsMemoLine(text));
        filing = false;
        if (refusal !== null) return refused(refusal);
        if (!current()) return state.set({ busy: false });
        state.set({ flash: FLASH_TEXT[target], text: '' });
        hideTimer = setTimeout(() => {
          hideTimer = null;
          state.set({ busy: false, flash: '' });
          hideQuick().catch(ignore);
        }, CONFIRM_MS);
      } catch (thrown) {
        filing = false;
        refused(saveFailedText(thrown));
      }
    },
  };
}
