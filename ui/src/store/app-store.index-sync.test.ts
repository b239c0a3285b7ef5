// The memo index kept whole across hand edits and machines: entries that
// share an id, pages deleted on one machine while the other added some, a
// sync engine's conflict copies of the index and of pages.
import { describe, expect, it, vi } from 'vitest';
import type { FakeBridge, FakeFiles } from '../testing/fake-bridge';
import { startStore, useFakeClock } from '../testing/store-harness';
import { FRESH_ID_LOW } from './fresh-id';

const start = (files: FakeFiles = {}) => startStore(files, { settle: true });

type Entry = [id: number, name: string];
const index = (memos: Entry[], active = memos[0][0]) => ({
  folders: [{ id: 1, name: 'メモ' }],
  memos: memos.map(([id, name], i) => ({ id, name, folderId: 1, order: i + 1 })),
  activeMemoId: active,
  activeFolderId: 1,
});
const names = (value: unknown) => (value as { memos: Array<{ name: string }> }).memos.map((m) => m.name);

useFakeClock(Date.parse('2026-12-17T12:00:00.000Z'));

describe('index entries that share an id', () => {
  it('become pages of their own: each keeps its name and the text, and deleting or renaming one leaves the other', async () => {
    const { fake, store, state } = await start({
      boards: { 1: 'ほか', 5: '大事な文' },
      memoIndex: index([[1, 'ほか'], [5, '元'], [5, '写し']]),
    });
    const [, original, twin] = state().memos;
    expect([original.id, original.name, original.content]).toEqual([5, '元', '大事な文']);
    expect(twin.id).toBeGreaterThanOrEqual(FRESH_ID_LOW);
    expect([twin.name, twin.content]).toEqual(['写し', '大事な文']);
    await vi.advanceTimersByTimeAsync(300);
    expect(fake.docs.boards.get(twin.id)).toBe('大事な文');
    expect(names(fake.docs.memoIndex)).toEqual(['ほか', '元', '写し']);

    store.renameMemo(twin.id, '改名');
    store.removeMemo(5);
    await vi.advanceTimersByTimeAsync(300);
    expect(fake.docs.boards.has(5)).toBe(false);
    expect(fake.docs.boards.get(twin.id)).toBe('大事な文');
    expect(names(fake.docs.memoIndex)).toEqual(['ほか', '改名']);
  });

  it('brought in by another machine at run time are repaired the same way', async () => {
    const { fake, store, state } = await start({ boards: { 1: 'ほか', 5: '大事な文' }, memoIndex: index([[1, 'ほか'], [5, '元']]) });
    fake.docs.memoIndex = index([[1, 'ほか'], [5, '元'], [5, '写し']]);
    await store.syncFromDisk({ kind: 'index' });
    const twin = state().memos.find((m) => m.name === '写し')!;
    expect(twin.id).not.toBe(5);
    expect(twin.content).toBe('大事な文');
    await vi.advanceTimersByTimeAsync(300);
    expect(fake.docs.boards.get(twin.id)).toBe('大事な文');
    expect(names(fake.docs.memoIndex)).toEqual(['ほか', '元', '写し']);
  });
});

describe('an index changed on two machines while apart', () => {
  // Both knew pages 1, 2 and 3. Here page 2 was deleted; there page 4 was added.
  const shared = index([[1, 'A'], [2, 'B'], [3, 'C']]);
  const theirs = index([[1, 'A'], [2, 'B'], [3, 'C'], [40_000_000, 'D']]);

  it('a deletion made here is not undone by their unchanged entry, and their addition arrives', async () => {
    const { fake, store, state } = await start({ boards: { 1: 'a', 2: 'b', 3: 'c' }, memoIndex: shared });
    store.removeMemo(2);
    await vi.advanceTimersByTimeAsync(300);
    // Their index wins the file; their page file arrives; ours is kept as a conflict copy.
    const ours = fake.docs.memoIndex;
    fake.docs.memoIndex = theirs;
    fake.docs.boards.set(40_000_000, 'd');
    fake.docs.indexCopies.set('index.sync-conflict-20261217-120000-ABCDEFG.yaml', ours);
    await store.syncFromDisk({ kind: 'index' });
    expect(state().memos.map((m) => m.name)).toEqual(['A', 'C', 'D']);
    await vi.advanceTimersByTimeAsync(300);
    expect(names(fake.docs.memoIndex)).toEqual(['A', 'C', 'D']);
    expect(fake.docs.indexCopies.size).toBe(0);
    expect(fake.docs.trash).toEqual(['index.sync-conflict-20261217-120000-ABCDEFG.yaml']);
  });

  it('on the machine that added: the other side\'s deletion applies, its own addition stays', async () => {
    const { fake, store, state } = await start({ boards: { 1: 'a', 2: 'b', 3: 'c' }, memoIndex: shared });
    store.addMemo(1);
    const added = state().activeMemoId;
    await vi.advanceTimersByTimeAsync(300);
    // The other machine's index (without page 2, without ours) wins the file.
    fake.docs.memoIndex = index([[1, 'A'], [3, 'C']]);
    fake.docs.boards.delete(2);
    await store.syncFromDisk({ kind: 'index' });
    await vi.advanceTimersByTimeAsync(1500);
    expect(state().memos.map((m) => m.id)).toEqual([1, 3, added]);
  });
});

describe('a page the index names before its file arrives', () => {
  it('typed into here: the file that arrives meanwhile is kept, not written over', async () => {
    const { fake, store, state } = await start({ boards: { 1: 'a' }, memoIndex: index([[1, 'A']]) });
    fake.docs.memoIndex = index([[1, 'A'], [40_000_000, 'B']]);
    await store.syncFromDisk({ kind: 'index' });
    store.switchMemo(40_000_000);
    store.setMemoContent('ここで書いた');
    // The sync engine brings the page's file before the save runs.
    fake.docs.boards.set(40_000_000, 'あちらで書いた');
    await vi.advanceTimersByTimeAsync(2000);
    const shown = state().memos.map((m) => m.content).join('\n');
    const stored = [...fake.docs.boards.values()].join('\n');
    for (const text of ['ここで書いた', 'あちらで書いた']) {
      expect(shown).toContain(text);
      expect(stored).toContain(text);
    }
  });
});

describe('conflict copies of pages', () => {
  const copyId = 3_000_000_000;
  const addCopy = (fake: FakeBridge, content: string) => {
    fake.docs.boards.set(copyId, content);
    fake.docs.pageCopies.set(copyId, { copyOf: 6, copyTag: 'sync-conflict-20261217-120000-ABCDEFG' });
  };

  // Here line 3 changed; the other machine changed a line while apart, and lost the race.
  it.each([
    ['changed another line: merged into the page, the copy goes to the trash', 'l1\nA2\nl3', 'l1\nA2\nB3', ['メモ 2'], true],
    ['changed the same line: the copy stays as a "(競合)" page', 'l1\nl2\nA3', 'l1\nl2\nB3', ['メモ 2', 'メモ 2 (競合)'], false],
  ])('a copy that %s', async (_, copy, page, listed, trashed) => {
    const { fake, store, state } = await start({ boards: { 6: 'l1\nl2\nl3' }, memoIndex: index([[6, 'メモ 2']]) });
    store.setMemoContent('l1\nl2\nB3');
    await vi.advanceTimersByTimeAsync(500);
    addCopy(fake, copy);
    await store.syncFromDisk({ kind: 'index' });
    await vi.advanceTimersByTimeAsync(800);
    expect(fake.docs.boards.get(6)).toBe(page);
    expect(state().memos.map((m) => m.name)).toEqual(listed);
    expect(fake.docs.trash).toEqual(trashed ? [`board-${copyId}.md`] : []);
    if (trashed) expect(names(fake.docs.memoIndex)).toEqual(listed);
  });
});

describe('the notice of a page kept in two versions', () => {
  it('can be closed, and goes by itself once its "(競合)" page is deleted', async () => {
    const { fake, store, state } = await start({ boards: { 1: 'a\nb' }, memoIndex: index([[1, '買い物']]) });
    const collide = async () => {
      store.setMemoContent('a\nB');
      fake.docs.boards.set(1, 'a\nX');
      await store.syncMemoFromDisk(1);
    };
    await collide();
    expect(state().notice).toBe('「買い物」はほかでも変更されていたため、もう一方を「買い物 (競合)」に保存しました');
    store.clearNotice();
    expect(state().notice).toBeNull();
    await vi.advanceTimersByTimeAsync(500);
    await collide();
    const copy = state().memos.filter((m) => m.name === '買い物 (競合)').at(-1)!;
    store.removeMemo(copy.id);
    expect(state().notice).toBeNull();
  });
});

describe('AI sessions', () => {
  it('are saved only over what this window knew, and merged with a change made elsewhere', async () => {
    const session = (id: number, input: string) => ({ id, lines: [], history: [], input, shareBoard: false });
    const { fake, store, state } = await start({ aiSessions: [session(1, '')] });
    fake.docs.aiSessions = [session(1, ''), session(2, 'ほかで追加')];
    store.updateAiSession(1, { input: 'こちらで入力' });
    await vi.advanceTimersByTimeAsync(300);
    expect(fake.docs.aiSessions).toEqual([session(1, 'こちらで入力'), session(2, 'ほかで追加')]);
    expect(state().aiSessions.map((s) => s.id)).toEqual([1, 2]);
  });
});
