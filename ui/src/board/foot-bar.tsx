// The foot bar: new page and photos on the left; folder crumb, page switcher
// and the character count on the right.
import type { Memo } from '../store/records';
import { CurrentPageNote } from './current-page-note';
import { MEMO_LIMIT_TEXT } from './memo-limit';

interface Props {
  pages: Memo[];
  activeId: number;
  folderName: string;
  length: number;
  canAddMemo: boolean;
  canAddPhoto: boolean;
  onAddMemo(): void;
  onAddPhoto(): void;
  onPanel(): void;
  onPage(id: number): void;
}

export function FootBar(p: Props) {
  return (
    <div class="board-foot">
      <button
        class="board-chip"
        title={p.canAddMemo ? 'このフォルダにメモを追加' : MEMO_LIMIT_TEXT}
        disabled={!p.canAddMemo}
        onClick={p.onAddMemo}
      >
        ＋メモ
      </button>
      <button
        class="board-chip"
        title="写真フォルダから選ぶ（Ctrl+V での貼り付け、ドラッグ＆ドロップも使えます）"
        disabled={!p.canAddPhoto}
        onClick={p.onAddPhoto}
      >
        ＋写真
      </button>
      <span class="board-fill" />
      <button class="board-crumb" title="フォルダを開く" onClick={p.onPanel}>
        {p.folderName}
      </button>
      <CurrentPageNote id="board-page-current" />
      <span class="board-pages" role="group" aria-label="ページ">
        {p.pages.map((memo, i) => (
          <button
            key={memo.id}
            class={`board-page${memo.id === p.activeId ? ' on' : ''}`}
            title={memo.name}
            aria-label={`${i + 1}: ${memo.name}`}
            aria-current={memo.id === p.activeId ? 'page' : undefined}
            aria-describedby={memo.id === p.activeId ? 'board-page-current' : undefined}
            onClick={() => p.onPage(memo.id)}
          >
            {i + 1}
          </button>
        ))}
      </span>
      <span class="board-count" title="このメモの文字数">
        {p.length} 字
      </span>
    </div>
  );
}
