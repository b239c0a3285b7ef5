// The names of pages that hold a second version of another page.

/** The page that keeps the other side of a collision inside this program. */
export const conflictPageName = (name: string) => `${name} (競合)`;

/** A sync engine's conflict copy: the copied page's name and the engine's tag ("sync-conflict-20261216-101010-ABCDEFG"). */
export function syncCopyName(name: string, tag: string): string {
  const stamp = /^sync-conflict-(\d{8})-(\d{6})/.exec(tag);
  return stamp ? `${name} (競合コピー ${stamp[1]}-${stamp[2]})` : `${name} (競合コピー)`;
}

/** The notice shown when a collision was kept as a page of its own. */
export const conflictNotice = (name: string) => `「${name}」はほかでも変更されていたため、もう一方を「${conflictPageName(name)}」に保存しました`;
