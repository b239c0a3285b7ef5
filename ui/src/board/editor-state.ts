// What one page's editor state is made of: the page's lines as a person sees
// them with the ending of each kept apart (line feeds are the only line
// breaks; a CR before one belongs to its ending), its undo history, the
// coloured line kinds and the find bar's current match.
// Nothing here knows the board or its callbacks: a state outlives the view
// that showed it, one per page.
import { Compartment, EditorState, StateEffect, StateField, type Extension } from '@codemirror/state';
import { Decoration, EditorView, keymap, placeholder, type DecorationSet } from '@codemirror/view';
import { deleteCharBackwardStrict, history, insertNewline, standardKeymap } from '@codemirror/commands';
import { splitEndings } from '../store/line-endings';
import { compositionAsSent, redoShown, undoShown } from './composition';
import { lineKindPlugin } from './line-kind-view';
import { pageEndings } from './page-endings';

export const EDITOR_PLACEHOLDER = '# で見出し、- でタスク行。あとはそのまま書けます';

/** Shows the find bar's current match, or nothing. */
export const setFound = StateEffect.define<{ from: number; to: number } | null>();
const FOUND = Decoration.mark({ class: 'find-current' });

const foundField = StateField.define<DecorationSet>({
  create: () => Decoration.none,
  update(found, tr) {
    let next = found.map(tr.changes);
    for (const effect of tr.effects) {
      if (!effect.is(setFound)) continue;
      const range = effect.value;
      next = range && range.to > range.from && range.to <= tr.newDoc.length ? Decoration.set(FOUND.range(range.from, range.to)) : Decoration.none;
    }
    return next;
  },
  provide: (field) => EditorView.decorations.from(field),
});

// Whether the last change of the text came from an input-method composition:
// typing after a composition starts a new undo step, so the composition is
// undone as one step of its own.
const composedLast = StateField.define<boolean>({
  create: () => false,
  update: (last, tr) => (tr.docChanged ? tr.isUserEvent('input.type.compose') : last),
});

const pageHistory = history({
  joinToEvent: (tr, adjacent) => adjacent && !tr.isUserEvent('input.type.compose') && !tr.startState.field(composedLast),
});

// Enter breaks the line and Backspace removes one character, exactly: the
// library's defaults would carry the indentation over and delete spaces by
// indentation units, and a memo is the text as typed.
const keys = keymap.of([
  { key: 'Mod-z', run: undoShown, preventDefault: true },
  { key: 'Mod-Shift-z', run: redoShown, preventDefault: true },
  { key: 'Mod-y', run: redoShown, preventDefault: true },
  { key: 'Enter', run: insertNewline, shift: insertNewline },
  { key: 'Backspace', run: deleteCharBackwardStrict, shift: deleteCharBackwardStrict, preventDefault: true },
  ...standardKeymap.filter((binding) => binding.key !== 'Enter' && binding.key !== 'Backspace'),
]);

/** The editor's accessible name: the name of the page it shows. */
export const pageLabel = new Compartment();

export function labelled(name: string): Extension {
  return EditorView.contentAttributes.of({ 'aria-label': name });
}

/** Whether the page may be typed in: a page that cannot be saved over is shown read-only. */
export const editability = new Compartment();

export function editable(yes: boolean): Extension {
  return yes ? [] : [EditorState.readOnly.of(true), EditorView.editable.of(false)];
}

const pageExtensions: Extension = [
  EditorState.lineSeparator.of('\n'),
  editability.of(editable(true)),
  pageLabel.of([]),
  composedLast,
  pageHistory,
  compositionAsSent,
  keys,
  lineKindPlugin,
  foundField,
  EditorView.lineWrapping,
  EditorView.contentAttributes.of({ spellcheck: 'false', autocorrect: 'off', autocapitalize: 'off' }),
  placeholder(EDITOR_PLACEHOLDER),
];

/** A fresh state for the page text (as stored, with its own line endings). */
export function pageState(page: string): EditorState {
  const { text, endings } = splitEndings(page);
  return EditorState.create({ doc: text, extensions: [pageExtensions, pageEndings(endings)] });
}
