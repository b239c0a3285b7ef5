// Stored documents for the board's browser tests.
import type { FakeFiles } from '../src/testing/fake-bridge';

/** Pages by id, all in folder 1 unless placed otherwise; the first is active. */
export function boardFiles(pages: Record<number, string>, folders = [{ id: 1, name: 'メモ' }], placed: Record<number, number> = {}): FakeFiles {
  const ids = Object.keys(pages).map(Number);
  return {
    boards: Object.fromEntries(ids.map((id) => [String(id), pages[id]])),
    memoIndex: {
      folders,
      memos: ids.map((id, i) => ({ id, name: `ページ${id}`, folderId: placed[id] ?? 1, order: i + 1 })),
      activeMemoId: ids[0],
      activeFolderId: placed[ids[0]] ?? 1,
    },
    config: { autoCollapse: false },
  };
}
