import { describe, expect, it, vi } from 'vitest';
import type { FakeFiles } from '../testing/fake-bridge';
import { startStore, useFakeClock } from '../testing/store-harness';

const start = (files: FakeFiles = {}) => startStore(files, { settle: true });
const task = (id: string, title = id) => ({ id, title, done: false, order: 1 });

useFakeClock(Date.parse('2025-07-09T12:00:00.000Z'));

describe('saves never write over a change not seen', () => {
  it('a page changed on disk before the pending write: merged, then written', async () => {
    const { fake, store, state } = await start({ boards: { 1: 'a\nb\nc' } });
    store.setMemoContent('A\nb\nc');
    // Another program changes the file and nobody has said so yet.
    fake.docs.boards.set(1, 'a\nb\nC');
    await vi.advanceTimersByTimeAsync(500);
    expect(fake.docs.boards.get(1)).toBe('A\nb\nC');
    expect(state().memos[0].content).toBe('A\nb\nC');
    expect(state().storageError).toBeNull();
  });

  it('a task list changed on disk before the pending write keeps both sides', async () => {
    const { fake, store } = await start({ tasks: [task('a')] });
    store.addTask('こちら');
    fake.docs.tasks = [task('a'), task('there')];
    await vi.advanceTimersByTimeAsync(300);
    expect((fake.docs.tasks as Array<{ title: string }>).map((t) => t.title)).toEqual(['a', 'there', 'こちら']);
  });

  it('the same line changed on both sides: the page keeps ours, a "(競合)" page in the same folder holds theirs', async () => {
    const { fake, store, state } = await start({
      boards: { 1: '一行目' },
      memoIndex: { folders: [{ id: 1, name: 'F' }, { id: 2, name: 'G' }], memos: [{ id: 1, name: '買い物', folderId: 2, order: 1 }], activeMemoId: 1, activeFolderId: 2 },
    });
    store.setMemoContent('こちらの一行目');
    fake.docs.boards.set(1, 'あちらの一行目');
    await store.syncFromDisk({ kind: 'page', id: 1 });
    const copy = state().memos.find((m) => m.name === '買い物 (競合)');
    expect(copy).toMatchObject({ folderId: 2, content: 'あちらの一行目' });
    expect(state().memos[0].content).toBe('こちらの一行目');
    expect(state().notice).toContain('買い物 (競合)');
    await vi.advanceTimersByTimeAsync(500);
    expect(fake.docs.boards.get(1)).toBe('こちらの一行目');
    expect(fake.docs.boards.get(copy!.id)).toBe('あちらの一行目');
    expect((fake.docs.memoIndex as { memos: Array<{ id: number }> }).memos.map((m) => m.id)).toContain(copy!.id);
  });

  it('a page whose file went leaves the list, unless it holds unsaved typing, which its next save writes back', async () => {
    const { fake, store, state } = await start({ boards: { 1: 'a', 2: '消された', 3: '残す' } });
    store.switchMemo(3);
    store.setMemoContent('残す!');
    fake.docs.boards.delete(2);
    fake.docs.boards.delete(3);
    await store.syncFromDisk({ kind: 'page', id: 2 });
    await store.syncFromDisk({ kind: 'page', id: 3 });
    // Looked for again a moment later: a sync engine may only be replacing it.
    expect(state().memos.map((m) => m.id)).toEqual([1, 2, 3]);
    await vi.advanceTimersByTimeAsync(1500);
    expect(state().memos.map((m) => m.id)).toEqual([1, 3]);
    expect(state().memos.find((m) => m.id === 3)?.content).toBe('残す!');
    expect(fake.docs.boards.get(3)).toBe('残す!');
    await vi.advanceTimersByTimeAsync(300);
    expect((fake.docs.memoIndex as { memos: Array<{ id: number }> }).memos.map((m) => m.id)).toEqual([1, 3]);
  });

  it('a page file that comes straight back keeps its page', async () => {
    const { fake, store, state } = await start({ boards: { 1: 'a', 2: '入れ替え中' } });
    fake.docs.boards.delete(2);
    await store.syncFromDisk({ kind: 'index' });
    fake.docs.boards.set(2, '入れ替え後');
    await vi.advanceTimersByTimeAsync(1500);
    expect(state().memos.map((m) => m.id)).toEqual([1, 2]);
  });
});

describe('changes from elsewhere', () => {
  it('index: a page added elsewhere appears with its text; settings: new values take effect, unknown keys stay', async () => {
    const { fake, store, state } = await start({ boards: { 1: 'a' }, config: { theme: 'light', dataDir: '/d' } });
    fake.docs.boards.set(12345678, '# 新しいページ');
    fake.docs.memoIndex = {
      ...(fake.docs.memoIndex as object),
      memos: [...(fake.docs.memoIndex as { memos: unknown[] }).memos, { id: 12345678, name: '新', folderId: 1, order: 2 }],
    };
    await store.syncFromDisk({ kind: 'index' });
    expect(state().memos.find((m) => m.id === 12345678)).toMatchObject({ name: '新', content: '# 新しいページ' });
    fake.docs.config = { theme: 'dark', dataDir: '/d', mine: 1 };
    await store.syncFromDisk({ kind: 'config' });
    expect(state().config).toMatchObject({ theme: 'dark', dataDir: '/d', mine: 1 });
    // Nothing of this is written back on its own.
    await vi.advanceTimersByTimeAsync(1000);
    expect(fake.calls.filter((c) => c.name.startsWith('save_'))).toEqual([]);
  });
});
