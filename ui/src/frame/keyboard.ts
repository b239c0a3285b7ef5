// The main document's own shortcuts: Ctrl+Shift+1/2/3 (by physical key)
// switch the mode, Ctrl+Tab and Ctrl+Shift+Tab step through the memos.
import type { Mode } from '../store/records';

export type Shortcut = { mode: Mode } | { step: 1 | -1 } | null;

type Keys = Pick<KeyboardEvent, 'ctrlKey' | 'shiftKey' | 'altKey' | 'metaKey' | 'code' | 'key'>;

const DIGIT_MODES: Record<string, Mode> = { Digit1: 'board', Digit2: 'tasks', Digit3: 'ai' };

export function shortcutFor(e: Keys): Shortcut {
  if (!e.ctrlKey || e.altKey || e.metaKey) return null;
  if (e.key === 'Tab' || e.code === 'Tab') return { step: e.shiftKey ? -1 : 1 };
  const mode = e.shiftKey ? DIGIT_MODES[e.code] : undefined;
  return mode ? { mode } : null;
}
