import { describe, expect, it } from 'vitest';
import { keyPress } from '../testing/key-press';
import { FieldHistory, HISTORY_LIMIT, type EditKind, type FieldState } from './field-history';
import { editKindOf, fieldCommandFor } from './field-undo';

/** The field showing `value` with the caret at `caret` (default: its end), or `[start, end]` selected. */
const at = (value: string, caret: number | [number, number] = value.length): FieldState =>
  typeof caret === 'number' ? { value, start: caret, end: caret } : { value, start: caret[0], end: caret[1] };

/** Types `text` one character at a time at the end of what the history shows now. */
function type(history: FieldHistory, from: string, text: string, kind: EditKind = 'insert', composing = false) {
  let value = from;
  for (const c of text) {
    history.record(at(value), at(value + c), kind, composing);
    value += c;
  }
  return value;
}

const undoAll = (history: FieldHistory, now: FieldState) => {
  const seen: string[] = [];
  for (let state = history.undo(now); state; state = history.undo(state)) seen.push(state.value);
  return seen;
};

describe('steps', () => {
  it('gathers a run of typing into one step, and redo brings it back', () => {
    const history = new FieldHistory(at(''));
    const typed = type(history, '', 'buy milk');
    expect(history.undo(at(typed))).toEqual(at(''));
    expect(history.undo(at(''))).toBeNull();
    expect(history.redo(at(''))).toEqual(at('buy milk'));
    expect(history.redo(at('buy milk'))).toBeNull();
  });

  it.each<[string, (h: FieldHistory) => FieldState, string[]]>([
    ['a deletion after typing', (h) => (h.record(at('abc'), at('ab'), 'delete'), at('ab')), ['abc', '']],
    ['typing after the caret moved', (h) => (h.record(at('abc', 1), at('aXbc', 2), 'insert'), at('aXbc', 2)), ['abc', '']],
    ['a paste', (h) => (h.record(at('abc'), at('abcdef'), 'other'), at('abcdef')), ['abc', '']],
    ['typing over a selection', (h) => (h.record(at('abc', [0, 3]), at('x'), 'insert'), at('x')), ['abc', '']],
  ])('starts a new step at %s', (_what, edit, undone) => {
    const history = new FieldHistory(at(''));
    type(history, '', 'abc');
    expect(undoAll(history, edit(history))).toEqual(undone);
  });

  it('keeps an input-method composition in one step wherever its caret is', () => {
    const history = new FieldHistory(at('x'));
    history.record(at('x'), at('xあ'), 'insert', true);
    history.record(at('xあ', [1, 2]), at('xあし'), 'insert', true);
    history.record(at('xあし', [1, 3]), at('x明日'), 'insert', true);
    expect(undoAll(history, at('x明日'))).toEqual(['x']);
  });

  it('drops what could be redone once the user edits after an undo', () => {
    const history = new FieldHistory(at(''));
    type(history, '', 'ab');
    history.record(at('ab'), at('ab!'), 'other');
    history.undo(at('ab!'));
    history.record(at('ab'), at('ab?'), 'other');
    expect(history.redo(at('ab?'))).toBeNull();
    expect(undoAll(history, at('ab?'))).toEqual(['ab', '']);
  });

  it(`keeps the newest ${HISTORY_LIMIT} states`, () => {
    const history = new FieldHistory(at(''));
    let value = '';
    for (let i = 0; i < HISTORY_LIMIT + 20; i++) {
      history.record(at(value), at(value + i), 'other');
      value += i;
    }
    expect(undoAll(history, at(value))).toHaveLength(HISTORY_LIMIT - 1);
  });
});

describe('a value the program set', () => {
  it('is never replayed over: after a line was filed and cleared, undo and redo do nothing', () => {
    const history = new FieldHistory(at(''));
    type(history, '', '明日15時 歯医者');
    expect(history.undo(at(''))).toBeNull();
    expect(history.redo(at(''))).toBeNull();
  });

  it('starts the history afresh: typing after it undoes back to it, not further', () => {
    const history = new FieldHistory(at(''));
    type(history, '', 'old');
    type(history, 'https://example.com/', 'x');
    expect(undoAll(history, at('https://example.com/x'))).toEqual(['https://example.com/']);
  });
});

describe('keys', () => {
  it.each([
    [keyPress('z', 'KeyZ', 'c'), 'undo'],
    [keyPress('Z', 'KeyZ', 'cs'), 'redo'],
    [keyPress('y', 'KeyY', 'c'), 'redo'],
    [keyPress('я', 'KeyZ', 'c'), 'undo'],
    [keyPress('Y', 'KeyY', 'cs'), null],
    [keyPress('z', 'KeyZ', ''), null],
    [keyPress('z', 'KeyZ', 'ca'), null],
    [keyPress('z', 'KeyZ', 'cm'), null],
    [keyPress('x', 'KeyX', 'c'), null],
  ])('%o gives %s', (keys, command) => {
    expect(fieldCommandFor(keys)).toBe(command);
  });

  it.each([
    ['insertText', 'insert'],
    ['insertCompositionText', 'insert'],
    ['deleteContentBackward', 'delete'],
    ['deleteContentForward', 'delete'],
    ['insertFromPaste', 'other'],
    ['insertLineBreak', 'other'],
    ['deleteByCut', 'other'],
  ])('an edit of type %s is %s', (inputType, kind) => {
    expect(editKindOf(inputType)).toBe(kind);
  });
});
