// The line endings of the page an editor state shows. The editor holds the
// lines alone; this field keeps the ending after each one through every
// edit, so the page is written back with the endings it came with: an
// untouched line keeps its own, a line break typed gets the ending of the
// line it was typed in (on the last line, the one before it).
import { StateEffect, StateField, type EditorState, type Extension, type Transaction } from '@codemirror/state';
import { invertedEffects } from '@codemirror/commands';
import { EditorView } from '@codemirror/view';
import { joinEndings, type Ending } from '../store/line-endings';

/** Replaces the endings whole: the page came again from outside, or an undo puts the old ones back. */
export const setEndings = StateEffect.define<readonly Ending[]>();

function mapped(endings: readonly Ending[], tr: Transaction): readonly Ending[] {
  const start = tr.startState.doc;
  const out: Ending[] = [];
  let next = 0;
  tr.changes.iterChanges((fromA, toA, _fromB, _toB, inserted) => {
    const first = start.lineAt(fromA).number - 1;
    const last = start.lineAt(toA).number - 1;
    while (next < first) out.push(endings[next++]);
    const typed = endings[first] ?? endings[first - 1] ?? '\n';
    for (let i = 1; i < inserted.lines; i++) out.push(typed);
    // The endings inside the replaced text go; the one after it stays.
    next = Math.max(next, last);
  });
  while (next < endings.length) out.push(endings[next++]);
  return out;
}

const endingsField = StateField.define<readonly Ending[]>({
  create: () => [],
  update(endings, tr) {
    const breaks = tr.newDoc.lines - 1;
    // The last replacement that fits wins: an undo carries the oldest of a
    // joined step last. One that no longer fits (the page changed from
    // outside since) gives way to the endings carried through the change.
    let given: readonly Ending[] | null = null;
    for (const effect of tr.effects) if (effect.is(setEndings) && effect.value.length === breaks) given = effect.value;
    if (given) return given;
    return tr.docChanged ? mapped(endings, tr) : endings;
  },
});

/** The page text of the state: its lines with their endings. */
export function pageText(state: EditorState): string {
  return joinEndings(state.doc.toString(), state.field(endingsField));
}

export function pageEndings(endings: readonly Ending[]): Extension {
  return [
    endingsField.init(() => endings),
    // Undo and redo put back the endings exactly as they were.
    invertedEffects.of((tr) => (tr.docChanged ? [setEndings.of(tr.startState.field(endingsField))] : [])),
    // Pasted or dropped text is lines: its CR LFs become line breaks, which take the page's endings.
    EditorView.clipboardInputFilter.of((text) => text.replace(/\r\n/g, '\n')),
  ];
}
