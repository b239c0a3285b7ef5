// "「{title}」を削除" with "元に戻す" for 5 seconds after each deletion; a
// further deletion starts the 5 seconds again. Ctrl+Z outside a text field
// undoes it while it shows, so the keyboard need not travel to the toast at
// the end of the list; while the focus is on the toast it stays.
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { fieldCommandFor } from '../frame/field-undo';
import { appStore, useApp } from '../store/app';

export const UNDO_SHOWN_MS = 5_000;
export const UNDO_KEY_TEXT = 'Ctrl+Z で元に戻せます';

const typesText = (target: EventTarget | null) =>
  target instanceof HTMLElement && (target.isContentEditable || target.matches('input, textarea, select'));

export function UndoToast() {
  const lastDeleted = useApp((s) => s.lastDeleted);
  // A deletion made before the view was created is not offered again.
  const atStart = useRef(lastDeleted);
  const [shown, setShown] = useState(false);
  const [held, setHeld] = useState(false);
  const slot = useRef<HTMLDivElement>(null);

  useLayoutEffect(() => {
    if (!lastDeleted || lastDeleted === atStart.current) return;
    setShown(true);
  }, [lastDeleted]);

  // Started with the render that shows the deletion, not a frame later; held
  // while the focus is in the toast, and a full 5 seconds again once it leaves.
  useLayoutEffect(() => {
    if (!shown || held) return undefined;
    const timer = setTimeout(() => setShown(false), UNDO_SHOWN_MS);
    return () => clearTimeout(timer);
  }, [shown, held, lastDeleted]);

  const undo = () => {
    const inside = slot.current?.contains(document.activeElement);
    appStore.undoDelete();
    setShown(false);
    setHeld(false);
    // The restored row takes the focus the going toast had.
    const id = lastDeleted?.task.id;
    if (inside && id) {
      requestAnimationFrame(() =>
        document.querySelector<HTMLElement>(`.task-row[data-id="${CSS.escape(id)}"] .check`)?.focus(),
      );
    }
  };

  useEffect(() => {
    if (!shown) return undefined;
    const onKey = (e: KeyboardEvent) => {
      const here = slot.current;
      if (e.defaultPrevented || fieldCommandFor(e) !== 'undo' || typesText(e.target)) return;
      // Only in the TASK mode, where the toast is seen.
      if (!here || here.closest('[inert]')) return;
      e.preventDefault();
      undo();
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, [shown, lastDeleted]);

  // The live region stays in the page; the toast comes and goes inside it.
  return (
    <div
      ref={slot}
      class="undo-slot"
      role="status"
      onFocusIn={() => setHeld(true)}
      onFocusOut={(e) => setHeld(!!slot.current?.contains(e.relatedTarget as Node | null))}
    >
      {shown && lastDeleted && (
        <div class="undo-toast">
          <span class="undo-text">「{lastDeleted.task.title}」を削除</span>
          <span class="sr-only">{UNDO_KEY_TEXT}</span>
          <button type="button" aria-keyshortcuts="Control+Z" title="Ctrl+Z" onClick={undo}>
            元に戻す
          </button>
        </div>
      )}
    </div>
  );
}
