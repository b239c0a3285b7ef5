// The thumbnails of the page under the editor, the question before one is
// taken off, and the enlarged view of one photo.
import { useEffect, useLayoutEffect, useRef } from 'preact/hooks';
import { useFocusReturn } from '../frame/focus-return';
import type { PhotoItem } from './photo-source';
import { onEscape } from '../frame/escape-key';

interface StripProps {
  items: PhotoItem[];
  busy: boolean;
  notice: string;
  onOpen(name: string): void;
  onAskRemove(name: string): void;
}

export function PhotoStrip({ items, busy, notice, onOpen, onAskRemove }: StripProps) {
  if (items.length === 0 && !busy && !notice) return null;
  return (
    <div class="photo-strip" onClick={(e) => e.stopPropagation()}>
      {items.map((item) => (
        <div key={item.name} class="photo-cell">
          <button class="photo-thumb" title="クリックで拡大" aria-label="クリックで拡大" onClick={() => onOpen(item.name)}>
            <img src={item.src} alt="" draggable={false} />
          </button>
          <button class="photo-remove" title="この写真を外す" aria-label="この写真を外す" onClick={() => onAskRemove(item.name)}>
            ×
          </button>
        </div>
      ))}
      {/* Said by the board's own live region, which is there before the strip. */}
      <span class="photo-note" aria-hidden="true">
        {busy ? '追加中…' : notice}
      </span>
    </div>
  );
}

interface ConfirmProps {
  onRemove(): void;
  onCancel(): void;
}

export function PhotoConfirm({ onRemove, onCancel }: ConfirmProps) {
  const box = useRef<HTMLDivElement>(null);
  const cancel = useRef<HTMLButtonElement>(null);
  useFocusReturn(box);
  useLayoutEffect(() => cancel.current?.focus({ preventScroll: true }), []);
  return (
    <div
      ref={box}
      class="photo-confirm"
      role="alertdialog"
      aria-label="この写真を外しますか"
      onClick={(e) => e.stopPropagation()}
      onKeyDown={onEscape(onCancel)}
    >
      <span>この写真を外しますか</span>
      <button class="board-chip danger" onClick={onRemove}>
        外す
      </button>
      <button ref={cancel} class="board-chip" onClick={onCancel}>
        取消
      </button>
    </div>
  );
}

export function PhotoViewer({ item, onClose }: { item: PhotoItem; onClose(): void }) {
  const viewer = useRef<HTMLDivElement>(null);
  const close = useRef<HTMLButtonElement>(null);
  useFocusReturn(viewer);
  useLayoutEffect(() => close.current?.focus({ preventScroll: true }), []);
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key === 'Escape') onClose();
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, [onClose]);
  return (
    <div ref={viewer} class="photo-viewer" role="dialog" aria-modal="true" aria-label="写真" onClick={onClose}>
      <img src={item.src} alt="" draggable={false} />
      <button ref={close} class="photo-viewer-close" title="閉じる (Esc)" aria-label="閉じる" onClick={onClose}>
        ×
      </button>
    </div>
  );
}
