import { describe, expect, it } from 'vitest';
import { EditorSelection, type EditorState, type TransactionSpec } from '@codemirror/state';
import { isolateHistory, redo, undo } from '@codemirror/commands';
import { pageState } from './editor-state';
import { pageText } from './page-endings';

const apply = (state: EditorState, spec: TransactionSpec) => state.update({ ...spec, userEvent: 'input' }).state;
const run = (state: EditorState, command: typeof undo) => {
  let next = state;
  command({ state, dispatch: (tr) => void (next = tr.state) });
  return next;
};

describe('a page keeps its line endings through edits', () => {
  it.each<[string, string, TransactionSpec, string]>([
    ['typing at the end of a CR LF line', '一行目\r\n二行目\r\n', { changes: { from: 3, insert: ' +edit' } }, '一行目 +edit\r\n二行目\r\n'],
    ['a line break typed in a CR LF page', '一行目\r\n二行目\r\n', { changes: { from: 3, insert: '\nnew' } }, '一行目\r\nnew\r\n二行目\r\n'],
    ['a line break typed on the last line', 'a\r\nb', { changes: { from: 3, insert: '\n' } }, 'a\r\nb\r\n'],
    ['a line break typed in an LF page', 'a\nb', { changes: { from: 1, insert: '\n' } }, 'a\n\nb'],
    ['a page of one line gets a line feed', 'a', { changes: { from: 1, insert: '\n' } }, 'a\n'],
    ['a break typed in a mixed page takes the ending of its line', 'a\r\nb\nc', { changes: { from: 3, insert: '\nx' } }, 'a\r\nb\nx\nc'],
    ['the other line of a mixed page', 'a\r\nb\nc', { changes: { from: 1, insert: '\ny' } }, 'a\r\ny\r\nb\nc'],
    ['joining two lines keeps the ending of the second', 'a\r\nb\nc', { changes: { from: 1, to: 2 } }, 'ab\nc'],
    ['a line deleted whole takes its ending along', 'a\r\nb\nc\r\n', { changes: { from: 2, to: 4 } }, 'a\r\nc\r\n'],
    ['lines pasted over everything', 'a\r\nb', { changes: { from: 0, to: 3, insert: 'x\ny\nz' } }, 'x\r\ny\r\nz'],
    ['two carets at once', 'a\r\nb\nc', { changes: [{ from: 1, insert: '\n' }, { from: 3, insert: '\n' }] }, 'a\r\n\r\nb\n\nc'],
  ])('%s', (_what, page, spec, written) => {
    expect(pageText(apply(pageState(page), spec))).toBe(written);
  });

  it('a page shown and left alone is written back byte for byte', () => {
    for (const page of ['', 'a\r\n', 'a\r\nb\nc\r\n\r\n', 'x\ry\r\r\n']) expect(pageText(pageState(page))).toBe(page);
  });

  it('the editor holds the lines alone: no CR of a CR LF is in its text', () => {
    const state = pageState('一行目\r\n二行目\r\n');
    expect(state.doc.toString()).toBe('一行目\n二行目\n');
    expect(state.doc.line(1).length).toBe(3);
  });

  it('undo and redo put the endings of a mixed page back exactly', () => {
    const page = 'a\nb\r\nc\nd';
    let state = pageState(page);
    // Each its own step of the history.
    const step = (spec: TransactionSpec) => apply(state, { ...spec, annotations: isolateHistory.of('full') });
    state = step({ changes: { from: 2, to: 4 }, selection: EditorSelection.cursor(2) });
    expect(pageText(state)).toBe('a\nc\nd');
    // Typed again, the line takes the ending of the line it was typed in.
    state = step({ changes: { from: 2, insert: 'b\n' } });
    expect(pageText(state)).toBe('a\nb\nc\nd');
    state = run(run(state, undo), undo);
    expect(pageText(state)).toBe(page);
    state = run(state, redo);
    expect(pageText(state)).toBe('a\nc\nd');
  });
});
