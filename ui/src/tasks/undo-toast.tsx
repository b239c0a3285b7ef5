// "「{title}」を削除" with "元に戻す" for 5 seconds after each deletion; a
// further deletion starts the 5 seconds again.
import { useLayoutEffect, useRef, useState } from 'preact/hooks';
import { appStore, useApp } from '../store/app';

export const UNDO_SHOWN_MS = 5_000;

export function UndoToast() {
  const lastDeleted = useApp((s) => s.lastDeleted);
  // A deletion made before the view was created is not offered again.
  const atStart = useRef(lastDeleted);
  const [shown, setShown] = useState(false);

  // Started with the render that shows the deletion, not a frame later.
  useLayoutEffect(() => {
    if (!lastDeleted || lastDeleted === atStart.current) return undefined;
    setShown(true);
    const timer = setTimeout(() => setShown(false), UNDO_SHOWN_MS);
    return () => clearTimeout(timer);
  }, [lastDeleted]);

  // The live region stays in the page; the toast comes and goes inside it.
  return (
    <div class="undo-slot" role="status">
      {shown && lastDeleted && (
        <div class="undo-toast">
          <span class="undo-text">「{lastDeleted.task.title}」を削除</span>
          <button
            type="button"
            onClick={() => {
              appStore.undoDelete();
              setShown(false);
            }}
          >
            元に戻す
          </button>
        </div>
      )}
    </div>
  );
}
