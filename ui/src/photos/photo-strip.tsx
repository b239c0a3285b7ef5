// The thumbnails of the page under the editor, the question before one is
// taken off, and the enlarged view of one photo.
import { useEffect } from 'preact/hooks';
import type { PhotoItem } from './photo-source';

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
          <button class="photo-thumb" title="クリックで拡大" onClick={() => onOpen(item.name)}>
            <img src={item.src} alt="" draggable={false} />
          </button>
          <button class="photo-remove" title="この写真を外す" aria-label="この写真を外す" onClick={() => onAskRemove(item.name)}>
            ×
          </button>
        </div>
      ))}
      <span class="photo-note">{busy ? '追加中…' : notice}</span>
    </div>
  );
}

interface ConfirmProps {
  onRemove(): void;
  onCancel(): void;
}

export function PhotoConfirm({ onRemove, onCancel }: ConfirmProps) {
  return (
    <div class="photo-confirm" onClick={(e) => e.stopPropagation()}>
      <span>この写真を外しますか</span>
      <button class="board-chip danger" onClick={onRemove}>
        外す
      </button>
      <button class="board-chip" onClick={onCancel}>
        取消
      </button>
    </div>
  );
}

export function PhotoViewer({ item, onClose }: { item: PhotoItem; onClose(): void }) {
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key === 'Escape') onClose();
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, [onClose]);
  return (
    <div class="photo-viewer" onClick={onClose}>
      <img src={item.src} alt="" draggable={false} />
      <button class="photo-viewer-close" title="閉じる (Esc)" aria-label="閉じる" onClick={onClose}>
        ×
      </button>
    </div>
  );
}
