// The find bar above the editor: query, count and the steps between matches.
import type { Ref } from 'preact';
import { findCountText } from './find-in-page';
import { onEscape } from '../frame/escape-key';

interface Props {
  inputRef: Ref<HTMLInputElement>;
  query: string;
  count: number;
  position: number;
  onQuery(query: string): void;
  onStep(k: number): void;
  onClose(): void;
}

export function FindBar({ inputRef, query, count, position, onQuery, onStep, onClose }: Props) {
  return (
    <div
      class="find-bar"
      role="search"
      aria-label="ページ内を検索"
      onClick={(e) => e.stopPropagation()}
      // From the field (which takes its own Escape) or any of the bar's buttons.
      onKeyDown={onEscape(onClose)}
    >
      <input
        ref={inputRef}
        class="find-input"
        placeholder="検索…"
        aria-label="検索"
        value={query}
        onInput={(e) => onQuery(e.currentTarget.value)}
        onKeyDown={(e) => {
          if (e.key === 'Enter' && !e.isComposing) {
            e.preventDefault();
            onStep(e.shiftKey ? position - 1 : position + 1);
          } else if (e.key === 'Escape') {
            e.preventDefault();
            onClose();
          }
        }}
      />
      <span class="find-count" aria-live="polite">
        {findCountText(query, count, position)}
      </span>
      <button class="board-icon" title="前へ" aria-label="前へ" disabled={count === 0} onClick={() => onStep(position - 1)}>
        ‹
      </button>
      <button class="board-icon" title="次へ" aria-label="次へ" disabled={count === 0} onClick={() => onStep(position + 1)}>
        ›
      </button>
      <button class="board-icon" title="閉じる" aria-label="閉じる" onClick={onClose}>
        ×
      </button>
    </div>
  );
}
