// The writing surface of the board: a view that draws only the lines on
// screen, so typing costs the same on a page of any length. The board talks
// to it through `EditorHandle` and its props alone. Each page keeps its own
// editor state (text, selection, undo history) in `states` while another is
// shown, so switching pages or folding the window never mixes or loses one.
import type { Ref } from 'preact';
import { useImperativeHandle, useLayoutEffect, useRef } from 'preact/hooks';
import { Annotation, EditorSelection, Transaction } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { carriesFiles, imageFilesOf } from '../photos/image-files';
import { splitEndings } from '../store/line-endings';
import { editability, editable, labelled, pageLabel, pageState, setFound } from './editor-state';
import { lastInputWasKeyboard, watchInputModality } from './input-modality';
import type { PageStates } from './page-states';
import { pageText, setEndings } from './page-endings';
import { textChange } from './text-change';

export { EDITOR_PLACEHOLDER } from './editor-state';

/** Offsets are in the page's lines as shown (`seenText`), never counting a CR of a CR LF. */
export interface EditorHandle {
  /** Focuses the editor and selects the range, bringing it into view. */
  select(start: number, end: number): void;
  /** Brings the range into view without moving the focus or the selection. */
  reveal(start: number, end: number): void;
  focus(): void;
}

interface Props {
  memoId: number;
  /** The page's name, read out as the editor's name. */
  name: string;
  /** The page text as stored, with its own line endings; `onText` answers the same way. */
  text: string;
  /** The find bar's current match, shown highlighted; null for none. */
  match: readonly [number, number] | null;
  /** Shown but not editable (a page whose file cannot be saved over). */
  readOnly?: boolean;
  handle: Ref<EditorHandle>;
  /** Where each page's state waits while another page is shown. */
  states: PageStates;
  onText(text: string): void;
  onFind(): void;
  onMenu(x: number, y: number, selected: string): void;
}

/** Marks a change that came from the store: it is neither sent back nor undoable. */
const fromOutside = Annotation.define<boolean>();

/** The Menu key or Shift+F10: the context menu, as a right click opens it. */
const isMenuKey = (e: KeyboardEvent) =>
  e.key === 'ContextMenu' || (e.key === 'F10' && e.shiftKey && !e.ctrlKey && !e.altKey && !e.metaKey);

export function MemoEditor({ memoId, name, text, match, readOnly = false, handle, states, onText, onFind, onMenu }: Props) {
  const host = useRef<HTMLDivElement>(null);
  const view = useRef<EditorView | null>(null);
  const shownId = useRef<number | null>(null);
  // The text the editor and the store last agreed on; null when unknown.
  const agreed = useRef<string | null>(null);
  const props = useRef({ onText, onFind, onMenu });
  props.current = { onText, onFind, onMenu };

  useLayoutEffect(() => {
    watchInputModality();
    let composedUnsent = false;
    const send = (editor: EditorView) => {
      composedUnsent = false;
      const now = pageText(editor.state);
      agreed.current = now;
      props.current.onText(now);
    };
    const editor = new EditorView({
      parent: host.current!,
      dispatchTransactions(transactions, self) {
        self.update(transactions);
        if (!transactions.some((tr) => tr.docChanged && !tr.annotation(fromOutside))) return;
        // Nothing is saved or counted while an input method composes.
        if (self.composing) composedUnsent = true;
        else send(self);
      },
    });
    view.current = editor;
    const content = editor.contentDOM;
    content.addEventListener('focus', () => host.current?.classList.toggle('by-keyboard', lastInputWasKeyboard()));
    content.addEventListener('blur', () => host.current?.classList.remove('by-keyboard'));
    content.addEventListener('compositionend', () => {
      // The composed text may land after the event; whatever is left unsent then goes.
      setTimeout(() => composedUnsent && !editor.composing && send(editor), 0);
    });
    const selectedText = () => {
      const { from, to } = editor.state.selection.main;
      return editor.state.sliceDoc(from, to);
    };
    // The menu opened from the keyboard; the contextmenu event the same key
    // may bring after it must not move it to where the pointer happens to be.
    let keyMenuAt = -Infinity;
    content.addEventListener('keydown', (e) => {
      if ((e.ctrlKey || e.metaKey) && !e.altKey && e.key.toLowerCase() === 'f') {
        e.preventDefault();
        props.current.onFind();
      } else if (isMenuKey(e)) {
        const selected = selectedText();
        if (selected.trim() === '') return;
        e.preventDefault();
        keyMenuAt = e.timeStamp;
        // Under the selection's end, where the user's eyes are.
        const at = editor.coordsAtPos(editor.state.selection.main.head) ?? content.getBoundingClientRect();
        props.current.onMenu(at.left, at.bottom, selected);
      }
    });
    content.addEventListener('contextmenu', (e) => {
      const selected = selectedText();
      if (selected.trim() === '') return;
      e.preventDefault();
      if (e.timeStamp - keyMenuAt < 500) return;
      props.current.onMenu(e.clientX, e.clientY, selected);
    });
    // Ahead of the editor's own handlers (capture on its outer element):
    // pasted images and dropped files go to the page's photos, never into
    // the text; a cut without a selection cuts nothing, as in any text field.
    editor.dom.addEventListener(
      'paste',
      (e) => {
        if (imageFilesOf(e.clipboardData).length > 0) e.preventDefault();
      },
      true,
    );
    editor.dom.addEventListener(
      'drop',
      (e) => {
        if (carriesFiles(e.dataTransfer)) e.preventDefault();
      },
      true,
    );
    editor.dom.addEventListener(
      'cut',
      (e) => {
        if (editor.state.selection.ranges.every((r) => r.empty)) e.preventDefault();
      },
      true,
    );
    return () => {
      if (composedUnsent) send(editor);
      if (shownId.current !== null) states.park(shownId.current, { state: editor.state, scroll: editor.scrollSnapshot() });
      editor.destroy();
      view.current = null;
    };
  }, []);

  useLayoutEffect(() => {
    const editor = view.current!;
    if (shownId.current !== memoId) {
      if (shownId.current !== null) states.park(shownId.current, { state: editor.state, scroll: editor.scrollSnapshot() });
      const kept = states.get(memoId);
      editor.setState(kept?.state ?? pageState(text));
      if (kept) editor.dispatch({ effects: kept.scroll });
      else editor.scrollDOM.scrollTop = 0;
      shownId.current = memoId;
      agreed.current = kept ? null : text;
    }
    if (text === agreed.current) return;
    const lines = splitEndings(text);
    const change = textChange(editor.state.doc.toString(), lines.text);
    agreed.current = text;
    editor.dispatch({
      changes: change ?? [],
      effects: setEndings.of(lines.endings),
      annotations: [fromOutside.of(true), Transaction.addToHistory.of(false)],
    });
  }, [memoId, text]);

  useLayoutEffect(() => {
    view.current!.dispatch({ effects: editability.reconfigure(editable(!readOnly)) });
  }, [memoId, readOnly]);

  useLayoutEffect(() => {
    view.current!.dispatch({ effects: pageLabel.reconfigure(labelled(name)) });
  }, [memoId, name]);

  const [matchFrom, matchTo] = match ?? [-1, -1];
  useLayoutEffect(() => {
    view.current!.dispatch({ effects: setFound.of(matchFrom < 0 ? null : { from: matchFrom, to: matchTo }) });
  }, [memoId, matchFrom, matchTo]);

  useImperativeHandle(handle, () => ({
    select(start, end) {
      const editor = view.current!;
      editor.focus();
      editor.dispatch({ selection: { anchor: start, head: end }, scrollIntoView: true });
    },
    focus: () => view.current!.focus(),
    reveal(start, end) {
      const editor = view.current!;
      editor.dispatch({ effects: EditorView.scrollIntoView(EditorSelection.range(start, end), { y: 'center' }) });
    },
  }));

  return <div class="memo-editor" ref={host} />;
}
