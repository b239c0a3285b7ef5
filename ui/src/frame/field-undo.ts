// Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y in the focused text field. The web view
// binds no key to undo in its fields, so the document keeps each field's
// history itself (field-history.ts) and answers the keys. Editors that handle
// their own keys (contenteditable) and presses a view has already taken are
// left alone.
import { FieldHistory, type EditKind, type FieldState } from './field-history';

type Field = HTMLInputElement | HTMLTextAreaElement;
export type FieldCommand = 'undo' | 'redo';

const TEXT_TYPES = new Set(['text', 'search', 'url', 'tel', 'email', 'password']);

type Keys = Pick<KeyboardEvent, 'ctrlKey' | 'shiftKey' | 'altKey' | 'metaKey' | 'key' | 'code'>;

/** The history command of a key press, by the letter it types or, on other layouts, its physical key. */
export function fieldCommandFor(e: Keys): FieldCommand | null {
  if (!e.ctrlKey || e.altKey || e.metaKey) return null;
  const letter = /^[a-z]$/i.test(e.key) ? e.key.toLowerCase() : e.code === 'KeyZ' ? 'z' : e.code === 'KeyY' ? 'y' : '';
  if (letter === 'z') return e.shiftKey ? 'redo' : 'undo';
  return letter === 'y' && !e.shiftKey ? 'redo' : null;
}

export function editKindOf(inputType: string): EditKind {
  if (inputType === 'insertText' || inputType === 'insertCompositionText') return 'insert';
  if (inputType === 'deleteContentBackward' || inputType === 'deleteContentForward') return 'delete';
  return 'other';
}

function textField(target: EventTarget | null): Field | null {
  if (target instanceof HTMLTextAreaElement) return target;
  if (target instanceof HTMLInputElement && TEXT_TYPES.has(target.type)) return target;
  return null;
}

const stateOf = (field: Field): FieldState => ({
  value: field.value,
  start: field.selectionStart ?? field.value.length,
  end: field.selectionEnd ?? field.value.length,
});

export function wireFieldUndo(doc: Document = document): () => void {
  const histories = new WeakMap<Field, FieldHistory>();
  const pending = new WeakMap<Field, { before: FieldState; kind: EditKind; composing: boolean }>();
  const historyOf = (field: Field) => {
    let history = histories.get(field);
    if (!history) histories.set(field, (history = new FieldHistory(stateOf(field))));
    return history;
  };

  const beforeInput = (event: InputEvent) => {
    const field = textField(event.target);
    if (!field || event.inputType.startsWith('history')) return;
    pending.set(field, { before: stateOf(field), kind: editKindOf(event.inputType), composing: event.isComposing });
  };

  const input = (event: Event) => {
    const field = textField(event.target);
    if (!field || (event instanceof InputEvent && event.inputType.startsWith('history'))) return;
    const edit = pending.get(field);
    pending.delete(field);
    // A change the engine announced no "before" for cannot be undone; the history starts from it.
    if (!edit) return void histories.set(field, new FieldHistory(stateOf(field)));
    const history = histories.get(field) ?? new FieldHistory(edit.before);
    history.record(edit.before, stateOf(field), edit.kind, edit.composing);
    histories.set(field, history);
  };

  const key = (event: KeyboardEvent) => {
    if (event.defaultPrevented || event.isComposing) return;
    const command = fieldCommandFor(event);
    const field = command && textField(event.target);
    if (!command || !field || field.readOnly || field.disabled) return;
    event.preventDefault();
    const history = historyOf(field);
    const state = command === 'undo' ? history.undo(stateOf(field)) : history.redo(stateOf(field));
    if (!state) return;
    field.value = state.value;
    field.setSelectionRange(state.start, state.end);
    // The view learns of the new text the way it learns of typing.
    field.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: command === 'undo' ? 'historyUndo' : 'historyRedo' }));
  };

  doc.addEventListener('beforeinput', beforeInput, true);
  doc.addEventListener('input', input, true);
  doc.addEventListener('keydown', key);
  return () => {
    doc.removeEventListener('beforeinput', beforeInput, true);
    doc.removeEventListener('input', input, true);
    doc.removeEventListener('keydown', key);
  };
}
