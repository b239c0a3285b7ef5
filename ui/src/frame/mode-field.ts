// The field a mode is opened for: after a mode hotkey, what the user types
// next goes to the page's editor, the task input or the AI pane's address
// (a URL or words to search), and a screen reader lands on a control.
import { browserFocus } from '../bridge/commands';
import type { Mode } from '../store/records';

const MODE_FIELD: Partial<Record<Mode, string>> = {
  board: '.board-section.is-active .memo-editor .cm-content',
  tasks: '.tasks-section.is-active .task-input input',
  ai: '.ai-section.is-active .ab-address',
};

/** How many frames the section may take to show (expanding, switching). */
const FRAMES_TO_WAIT = 60;

const nextFrame = () => new Promise<void>((resolve) => requestAnimationFrame(() => resolve()));

/** Focuses the mode's main field once its section shows it; gives up after
 *  about a second. */
export async function focusModeField(mode: Mode): Promise<void> {
  const selector = MODE_FIELD[mode];
  if (!selector) return;
  for (let i = 0; i < FRAMES_TO_WAIT; i++) {
    await nextFrame();
    const field = document.querySelector<HTMLElement>(selector);
    if (field && !field.closest('[inert]')) {
      // The keyboard may still be in the AI pane's page (or nowhere, the
      // pane hidden under it): the document's view takes it back first.
      if (!document.hasFocus()) await browserFocus('document').catch(() => {});
      field.focus({ preventScroll: true });
      return;
    }
  }
}
