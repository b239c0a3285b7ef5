// The most pages the store holds, and why the buttons that add one are greyed out there.
import { MAX_MEMOS } from '../store/records';

export const canAddMemo = (memoCount: number) => memoCount < MAX_MEMOS;

export const MEMO_LIMIT_TEXT = `メモは ${MAX_MEMOS} ページまでです`;
