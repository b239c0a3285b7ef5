// The folder panel: folder chips, the folder and memo toolbar, and the pages
// of the active folder with rename, taskify and a confirmed delete.
import { useRef, useState } from 'preact/hooks';
import { useFocusReturn } from '../frame/focus-return';
import { appStore } from '../store/app';
import { MAX_FOLDERS, type Folder, type Memo } from '../store/records';
import { CurrentPageNote } from './current-page-note';
import { canAddMemo, MEMO_LIMIT_TEXT } from './memo-limit';
import { memoPreview } from './memo-preview';
import { RenameInput } from './rename-input';
import { onEscape } from '../frame/escape-key';

interface Props {
  folders: Folder[];
  activeFolderId: number;
  pages: Memo[];
  memoCount: number;
  activeMemoId: number;
  message: string;
  /** Whether each page of the folder still offers a candidate, by memo id. */
  candidates: Map<number, boolean>;
  onTaskify(memo: Memo): void;
  /** Adds a page to the active folder; the board then shows it, ready for typing. */
  onAddMemo(): void;
  onOpenPage(id: number): void;
  onClose(): void;
}

type Renaming = { kind: 'memo' | 'folder'; id: number } | null;

export function FolderPanel(p: Props) {
  const [renaming, setRenaming] = useState<Renaming>(null);
  const [editText, setEditText] = useState('');
  const [confirming, setConfirming] = useState<number | null>(null);
  const panel = useRef<HTMLDivElement>(null);
  useFocusReturn(panel);

  const startRename = (kind: 'memo' | 'folder', id: number, name: string) => {
    setEditText(name);
    setRenaming({ kind, id });
  };
  const renameInput = (kind: 'memo' | 'folder', id: number) => (
    <RenameInput
      label={kind === 'memo' ? 'メモ名' : 'フォルダ名'}
      value={editText}
      onInput={setEditText}
      onCommit={() => {
        if (kind === 'memo') appStore.renameMemo(id, editText);
        else appStore.renameFolder(id, editText);
        setRenaming(null);
      }}
      onCancel={() => setRenaming(null)}
    />
  );
  const isRenaming = (kind: 'memo' | 'folder', id: number) => renaming?.kind === kind && renaming.id === id;
  const full = !canAddMemo(p.memoCount);

  return (
    <div
      ref={panel}
      class="folder-panel"
      role="region"
      aria-label="フォルダ"
      onClick={(e) => e.stopPropagation()}
      // Escape puts away the question first, then the panel.
      onKeyDown={onEscape(() => (confirming !== null ? setConfirming(null) : p.onClose()))}
    >
      <div class="folder-head">
        <h2>フォルダ</h2>
        <span class="live-slot" role="status">
          {p.message ? <span class="folder-message">{p.message}</span> : full && <span class="folder-note">{MEMO_LIMIT_TEXT}</span>}
        </span>
      </div>
      <div class="folder-chips">
        {p.folders.map((folder) =>
          isRenaming('folder', folder.id) ? (
            <span key={folder.id}>{renameInput('folder', folder.id)}</span>
          ) : (
            <button
              key={folder.id}
              class={`board-chip folder-chip${folder.id === p.activeFolderId ? ' on' : ''}`}
              title="クリックで選択 / ダブルクリックで名前変更 (F2)"
              aria-pressed={folder.id === p.activeFolderId}
              onClick={() => appStore.switchFolder(folder.id)}
              onDblClick={() => startRename('folder', folder.id, folder.name)}
              onKeyDown={(e) => {
                if (e.key !== 'F2') return;
                e.preventDefault();
                startRename('folder', folder.id, folder.name);
              }}
            >
              {folder.name}
            </button>
          ),
        )}
      </div>
      <div class="folder-tools">
        <button class="board-chip" disabled={p.folders.length >= MAX_FOLDERS} onClick={() => appStore.addFolder()}>
          ＋フォルダ
        </button>
        <button class="board-chip" disabled={full} title={full ? MEMO_LIMIT_TEXT : undefined} onClick={p.onAddMemo}>
          ＋メモ
        </button>
        {p.folders.length > 1 && (
          <button class="board-chip danger" onClick={() => appStore.removeFolder(p.activeFolderId)}>
            フォルダ削除
          </button>
        )}
      </div>
      <CurrentPageNote id="folder-page-current" />
      <ul class="memo-list" aria-label="ページ">
        {p.pages.map((memo) => (
          <li
            key={memo.id}
            class={`memo-row${memo.id === p.activeMemoId ? ' on' : ''}`}
            onClick={() => {
              if (isRenaming('memo', memo.id)) return;
              p.onOpenPage(memo.id);
            }}
          >
            {isRenaming('memo', memo.id) ? (
              <div class="memo-row-text">
                {renameInput('memo', memo.id)}
                <span class="memo-preview">{memoPreview(memo.content)}</span>
              </div>
            ) : (
              // The row opens its page on a click anywhere; this button is its way in for the keyboard.
              <button
                type="button"
                class="memo-row-text memo-open"
                aria-current={memo.id === p.activeMemoId ? 'page' : undefined}
                aria-describedby={memo.id === p.activeMemoId ? 'folder-page-current' : undefined}
              >
                <b class="memo-name">{memo.name}</b>
                <span class="memo-preview">{memoPreview(memo.content)}</span>
              </button>
            )}
            <span class="memo-row-actions" onClick={(e) => e.stopPropagation()}>
              {confirming === memo.id ? (
                <>
                  <button
                    class="row-button danger"
                    onClick={() => {
                      appStore.removeMemo(memo.id);
                      setConfirming(null);
                    }}
                  >
                    削除
                  </button>
                  <button class="row-button" onClick={() => setConfirming(null)}>
                    取消
                  </button>
                </>
              ) : (
                <>
                  <button class="row-button" title="名前変更" aria-label="名前変更" onClick={() => startRename('memo', memo.id, memo.name)}>
                    ✎
                  </button>
                  <button
                    class="row-button"
                    title="このメモからタスク化"
                    aria-label="このメモからタスク化"
                    disabled={!p.candidates.get(memo.id)}
                    onClick={() => p.onTaskify(memo)}
                  >
                    ﾀ
                  </button>
                  <button
                    class="row-button"
                    title="削除"
                    aria-label="削除"
                    disabled={p.memoCount <= 1}
                    onClick={() => setConfirming(memo.id)}
                  >
                    ×
                  </button>
                </>
              )}
            </span>
          </li>
        ))}
      </ul>
    </div>
  );
}
