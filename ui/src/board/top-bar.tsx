// The board's top bar: search everywhere, find, taskify, save and the
// folder panel, right-aligned.
import { openSearch } from '../search/search-opener';

interface Props {
  findOpen: boolean;
  panelOpen: boolean;
  canTaskify: boolean;
  taskifyLabel: string;
  saved: boolean;
  onFind(): void;
  onTaskify(): void;
  onSave(): void;
  onPanel(): void;
}

const MagnifierIcon = () => (
  <svg width="14" height="14" viewBox="0 0 16 16" aria-hidden="true" focusable="false">
    <g fill="none" stroke="currentColor" stroke-width="1.6" stroke-linecap="round">
      <circle cx="7" cy="7" r="4.5" />
      <path d="m10.5 10.5 3 3" />
    </g>
  </svg>
);

/** Lines of text under a magnifier: every page, not only this one. */
const SearchAllIcon = () => (
  <svg width="14" height="14" viewBox="0 0 16 16" aria-hidden="true" focusable="false">
    <g fill="none" stroke="currentColor" stroke-width="1.5" stroke-linecap="round">
      <path d="M1.5 3h9M1.5 6.5h5M1.5 10h3.5" />
      <circle cx="10.5" cy="10" r="3" />
      <path d="m12.8 12.3 2 2" />
    </g>
  </svg>
);

export function TopBar(p: Props) {
  return (
    <div class="board-top">
      <button
        class="board-icon"
        title="すべてのページとタスクを検索"
        aria-label="すべてのページとタスクを検索"
        onClick={openSearch}
      >
        <SearchAllIcon />
      </button>
      <button
        class={`board-icon${p.findOpen ? ' on' : ''}`}
        title="ページ内を検索 (Ctrl+F)"
        aria-label="ページ内を検索"
        aria-describedby="find-key-hint"
        aria-pressed={p.findOpen}
        onClick={p.onFind}
      >
        <MagnifierIcon />
        {/* The key alone: the tooltip would repeat the name. */}
        <span id="find-key-hint" hidden>
          Ctrl+F
        </span>
      </button>
      <button
        class={`board-chip${p.taskifyLabel ? ' done' : ''}`}
        title="- を付けた行をタスクへ追加（1行も無ければ本文から推測します）"
        // Not `disabled`: the button turns unavailable right after its own
        // press, and a disabled one would drop the keyboard focus.
        aria-disabled={!p.canTaskify}
        onClick={() => p.canTaskify && p.onTaskify()}
      >
        {p.taskifyLabel || 'タスク化'}
      </button>
      <button class={`board-chip${p.saved ? ' done' : ''}`} title="今すぐ保存(編集は自動保存されます)" onClick={p.onSave}>
        {p.saved ? '保存済' : '保存'}
      </button>
      <button class={`board-chip${p.panelOpen ? ' on' : ''}`} aria-expanded={p.panelOpen} onClick={p.onPanel}>
        フォルダ
      </button>
    </div>
  );
}
