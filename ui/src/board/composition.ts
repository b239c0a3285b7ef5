// How the page editor takes an input method's compositions as this web
// engine (WebKitGTK) sends them, which is not how the editor library expects
// them from the engine it takes it for (Safari on macOS):
// - The key that ends a composition (Return) arrives as the input method's
//   own key (keyCode 229) before `compositionend`. The library, expecting it
//   possibly after, drops the next key pressed within 100 ms of the end as if
//   it were that key: a quick Return then goes to the engine's own line
//   break, which the editor reads back as two. Here that next key runs the
//   editor's key bindings itself.
// - A composition ended by the focus leaving (a click on another page) is
//   committed by the input method and then once more by the engine, into
//   the editor that no longer has the focus (which takes the focus back):
//   the page got the word twice. A commit into the editor while it does
//   not have the focus is refused.
// - Each key of a composition takes the composed text out and puts the new
//   text in as two changes, so the undo history holds steps that change
//   nothing in the end. Undo and redo pass over those, so one Ctrl+Z takes
//   back a converted word.
import type { Command } from '@codemirror/view';
import { ViewPlugin, runScopeHandlers } from '@codemirror/view';
import { redo, undo } from '@codemirror/commands';

const IME_KEY = 229;

export const compositionAsSent = ViewPlugin.define((view) => {
  let lastKey = 0;
  let endedByKey = false;
  const onKey = (e: KeyboardEvent) => {
    const after = endedByKey;
    endedByKey = false;
    lastKey = e.keyCode;
    if (!after || e.keyCode === IME_KEY || e.isComposing) return;
    if (runScopeHandlers(view, e, 'editor')) {
      e.preventDefault();
      e.stopPropagation();
    }
  };
  const onEnd = () => void (endedByKey = lastKey === IME_KEY);
  const onInput = (e: InputEvent) => {
    if (e.inputType === 'insertFromComposition' && !view.hasFocus) e.preventDefault();
  };
  const listeners = [
    ['keydown', onKey],
    ['compositionend', onEnd],
    ['beforeinput', onInput],
  ] as const;
  // Capturing on the outer element: ahead of the library's handlers on the content.
  for (const [type, listener] of listeners) view.dom.addEventListener(type, listener as EventListener, true);
  return {
    destroy() {
      for (const [type, listener] of listeners) view.dom.removeEventListener(type, listener as EventListener, true);
    },
  };
});

/** Runs the history command until the text changes or the history has no more steps. */
const untilChanged =
  (step: Command): Command =>
  (view) => {
    const before = view.state.doc;
    let any = false;
    while (step(view)) {
      any = true;
      if (!view.state.doc.eq(before)) break;
    }
    return any;
  };

export const undoShown = untilChanged(undo);
export const redoShown = untilChanged(redo);
