// The short messages of the photo strip.

export const PHOTO_LIMIT = 12;

export const NOTICE = {
  loadFailed: '写真を読み込めませんでした',
  limit: `写真は1メモ ${PHOTO_LIMIT} 枚までです`,
  allFailed: '写真を追加できませんでした',
  pickFailed: '写真を選べませんでした',
  removed: '削除しました（photos/_deleted に残ります）',
  removeFailed: '削除できませんでした',
} as const;

/** The notice after a batch, or null when there is nothing to say. */
export function batchNotice(added: number, failed: number, skipped: number, incomplete = 0): string | null {
  // An image cut short is stored as far as it decodes, or refused when nothing does; never silently.
  const cut = incomplete > 0 ? `（${incomplete}枚は一部が欠けた画像です）` : '';
  if (failed > 0) return added > 0 ? `${added}枚を追加（${failed}枚は失敗）${cut}` : `${NOTICE.allFailed}${cut}`;
  if (skipped > 0) return `${added}枚を追加（上限のため${skipped}枚は見送り）${cut}`;
  return added > 0 ? `${added}枚を追加${cut}` : null;
}

/** After loading a page whose folder holds files that could not be read. */
export const unreadableNotice = (count: number) => `${count}枚の写真を読み込めませんでした`;
