// The names of pages that hold a second version of another page.

/**
 * The page that keeps the other version of a page: the side that lost a
 * collision here, or a sync engine's conflict copy (whose tag stays in its
 * file name).
 */
export const conflictPageName = (name: string) => `${name} (競合)`;


/** The notice shown when a collision was kept as a page of its own. */
export const conflictNotice = (name: string) => `「${name}」はほかでも変更されていたため、もう一方を「${conflictPageName(name)}」に保存しました`;
