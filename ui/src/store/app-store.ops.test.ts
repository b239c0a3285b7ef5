import { describe, expect, it, vi } from 'vitest';
import type { FakeFiles } from '../testing/fake-bridge';
import { startStore, useFakeClock } from '../testing/store-harness';
import type { AppStore } from './app-store';
import { failureText } from './failure-text';
import { FRESH_ID_LOW } from './fresh-id';
import { NO_FILE_HASH } from '../bridge/commands';

const start = (files: FakeFiles = {}) => startStore(files, { settle: true });

const memoIndex = (memos: Array<[id: number, folderId: number, order: number]>, folders = [1, 2]) => ({
  folders: folders.map((id) => ({ id, name: `F${id}` })),
  memos: memos.map(([id, folderId, order]) => ({ id, name: `m${id}`, folderId, order })),
  activeMemoId: memos[0][0],
  activeFolderId: memos[0][1],
});

useFakeClock(Date.parse('2025-07-09T12:00:00.000Z'));

describe('delayed saves', () => {
  it('writes a burst of typing once, 500 ms after the last keystroke', async () => {
    const { fake, store } = await start();
    for (const [i, ch] of [...'あいうえおかきくけこ'].entries()) {
      store.setMemoContent('あいうえおかきくけこ'.slice(0, i) + ch);
      await vi.advanceTimersByTimeAsync(40);
    }
    await vi.advanceTimersByTimeAsync(459);
    expect(fake.callsOf('save_board')).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    // The text goes once; `expectedHash` names what the file held: the back end refuses to write over anything else.
    expect(fake.callsOf('save_board')).toEqual([{ id: 1, content: 'あいうえおかきくけこ', expectedHash: NO_FILE_HASH }]);
  });

  it('sends the page text once, naming the file by the hash it was read or last written with', async () => {
    const { fake, store } = await start({ boards: { '1': 'read' } });
    const hashNow = async () => ((await fake.invoke('load_boards', {})) as Array<{ hash: string }>)[0].hash;
    const read = await hashNow();
    store.setMemoContent('first');
    await vi.advanceTimersByTimeAsync(500);
    const first = await hashNow();
    store.setMemoContent('second');
    await vi.advanceTimersByTimeAsync(500);
    expect(fake.callsOf('save_board')).toEqual([
      { id: 1, content: 'first', expectedHash: read },
      { id: 1, content: 'second', expectedHash: first },
    ]);
    expect(fake.docs.boards.get(1)).toBe('second');
  });

  it('keeps one timer per kind, each with its own delay and the value current when it fires', async () => {
    const { fake, store } = await start();
    store.setMemoContent('a');
    store.setConfig({ opacity: 60 });
    store.addTask('牛乳');
    await vi.advanceTimersByTimeAsync(200);
    store.setConfig({ opacity: 80 });
    await vi.advanceTimersByTimeAsync(100);
    expect(fake.calls.map((c) => c.name)).toEqual(['save_tasks']);
    await vi.advanceTimersByTimeAsync(200);
    expect(fake.calls.map((c) => c.name).sort()).toEqual(['save_board', 'save_config', 'save_tasks']);
    expect(fake.docs.config).toMatchObject({ opacity: 80 });
  });

  it('shows a failed write and tries it again by itself, ever later, until it succeeds', async () => {
    const { fake, store, state } = await start();
    fake.fail('save_tasks', 'No space left on device (os error 28)', 3);
    store.addTask('牛乳');
    await vi.advanceTimersByTimeAsync(300);
    expect(state().storageError).toBe('保存できませんでした: No space left on device (os error 28)');
    expect(state().tasks.map((t) => t.title)).toEqual(['牛乳']);
    // Retries after 1 s, then 2 s, then 4 s: no keystroke needed.
    for (const [wait, calls] of [[999, 1], [1, 2], [1999, 2], [1, 3], [4000, 4]] as const) {
      await vi.advanceTimersByTimeAsync(wait);
      expect(fake.callsOf('save_tasks')).toHaveLength(calls);
    }
    expect(state().storageError).toBeNull();
    expect((fake.docs.tasks as Array<{ title: string }>).map((t) => t.title)).toEqual(['牛乳']);
    await vi.advanceTimersByTimeAsync(120_000);
    expect(fake.callsOf('save_tasks')).toHaveLength(4);
  });

  it('tries a failing write at once when the data folder reports a change', async () => {
    const { fake, store, state } = await start();
    fake.fail('save_board', 'Read-only file system (os error 30)');
    store.setMemoContent('書いた');
    await vi.advanceTimersByTimeAsync(500);
    expect(state().storageError).toContain('Read-only file system');
    fake.fail('save_board', null);
    await store.syncFromDisk({ kind: 'photos', id: 9 });
    await vi.advanceTimersByTimeAsync(0);
    expect(fake.docs.boards.get(1)).toBe('書いた');
    expect(state().storageError).toBeNull();
  });

  it('at quit tries once more, and keeps page text that still cannot be written in a recovery file; the next start offers it back', async () => {
    const { fake, store } = await start({ boards: { 1: '元の文' }, memoIndex: memoIndex([[1, 1, 1]]) });
    fake.fail('save_board', 'No space left on device (os error 28)');
    store.setMemoContent('元の文\n消えては困る文');
    await vi.advanceTimersByTimeAsync(500);
    await store.flushPendingSaves();
    expect(fake.callsOf('save_board')).toHaveLength(2);
    expect([...fake.docs.recovery.values()]).toEqual([{ id: 1, content: '元の文\n消えては困る文' }]);
    expect(fake.docs.boards.get(1)).toBe('元の文');

    // The next start: the text comes back as a page of its own beside its page, and its recovery file goes once written.
    const next = await start({ boards: { 1: '元の文' }, memoIndex: memoIndex([[1, 1, 1]]), recovery: Object.fromEntries(fake.docs.recovery) });
    const restored = next.state().memos.find((m) => m.name === 'm1 (復元)')!;
    expect(restored).toMatchObject({ folderId: 1, content: '元の文\n消えては困る文' });
    expect(next.state().activeMemoId).toBe(restored.id);
    expect(next.state().notice).toBe('保存できなかったメモを復元しました: m1 (復元)');
    await vi.advanceTimersByTimeAsync(300);
    expect(next.fake.docs.boards.get(restored.id)).toBe('元の文\n消えては困る文');
    expect(next.fake.docs.recovery.size).toBe(0);
    expect((next.fake.docs.memoIndex as { memos: Array<{ name: string }> }).memos.map((m) => m.name)).toEqual(['m1', 'm1 (復元)']);
  });

  it('keeps task changes that cannot be saved at quit, and merges them with the file at the next start', async () => {
    const milk = { id: 'a', title: '牛乳', done: false, order: 1 };
    const { fake, store, state } = await start({ tasks: [milk] });
    fake.fail('save_tasks', 'No space left on device (os error 28)');
    store.addTask('書き留めた仕事');
    store.toggleTask('a');
    await vi.advanceTimersByTimeAsync(300);
    await store.flushPendingSaves();
    const [kept] = [...fake.docs.recovery.values()];
    expect(kept).toMatchObject({ base: [milk] });

    // Meanwhile another machine added a task to the file.
    const there = { id: 'b', title: 'ほかで追加', done: false, order: 2 };
    const next = await start({ tasks: [milk, there], recovery: Object.fromEntries(fake.docs.recovery) });
    await vi.advanceTimersByTimeAsync(0);
    const titles = (list: unknown) => (list as Array<{ title: string; done: boolean }>).map((t) => [t.title, t.done]);
    const expected = [['牛乳', true], ['ほかで追加', false], ['書き留めた仕事', false]];
    expect(titles(next.state().tasks)).toEqual(expected);
    expect(next.state().notice).toBe('保存できなかったタスクの変更を復元しました');
    expect(titles(next.fake.docs.tasks)).toEqual(expected);
    expect(next.fake.docs.recovery.size).toBe(0);
    expect(state().tasks).toHaveLength(2);
  });

  it.each([
    [new Error('disk full'), 'disk full'],
    ['No space left on device (os error 28)', 'No space left on device (os error 28)'],
    [42, '不明なエラー'],
    [{ message: 'not an error' }, '不明なエラー'],
    [null, '不明なエラー'],
  ])('describes the thrown value %j as "%s"', (thrown, text) => {
    expect(failureText(thrown)).toBe(text);
  });

  it('writes everything pending at once when asked, and answers once every write has answered', async () => {
    const { fake, store } = await start();
    store.setMemoContent('最後の一文字');
    store.addTask('牛乳');
    fake.hold('save_board');
    let flushed = false;
    void store.flushPendingSaves().then(() => (flushed = true));
    await vi.advanceTimersByTimeAsync(0);
    expect(fake.calls.map((c) => c.name).sort()).toEqual(['save_board', 'save_tasks']);
    expect(flushed).toBe(false);
    fake.release('save_board');
    await vi.advanceTimersByTimeAsync(0);
    expect(flushed).toBe(true);
    expect(fake.docs.boards.get(1)).toBe('最後の一文字');
    // Nothing is left to fire later.
    await vi.advanceTimersByTimeAsync(1000);
    expect(fake.calls).toHaveLength(2);
  });
});

describe('memos and folders', () => {
  it('does nothing at the limits', async () => {
    const many = (n: number) => Array.from({ length: n }, (_, i) => i + 1);
    const full = await start({
      memoIndex: memoIndex(many(100).map((id) => [id, 1, id]), many(20)),
    });
    const single = await start();
    const cases: Array<[AppStore, (s: AppStore) => void]> = [
      [full.store, (s) => s.addMemo()],
      [full.store, (s) => s.addFolder('もう一つ')],
      [single.store, (s) => s.removeMemo(1)],
      [single.store, (s) => s.removeFolder(1)],
      [single.store, (s) => s.removeAiSession(1)],
      [single.store, (s) => s.renameMemo(1, ' \u3000 ')],
      [single.store, (s) => s.renameFolder(1, '\t')],
    ];
    for (const [store, op] of cases) {
      const before = store.get();
      op(store);
      expect(store.get()).toBe(before);
    }
    for (let i = 0; i < 12; i++) single.store.addAiSession();
    expect(single.state().aiSessions.map((s) => s.id)).toEqual(many(10));
    await vi.advanceTimersByTimeAsync(1000);
    expect(full.fake.calls).toEqual([]);
  });

  it('adds a memo to a folder, writes its empty page at once and the index later', async () => {
    const { fake, store, state } = await start({ memoIndex: memoIndex([[1, 1, 4], [3, 2, 9]]) });
    store.addMemo(2);
    // A new id comes from the range two machines cannot both pick from (fresh-id.ts).
    const id = state().activeMemoId;
    expect(id).toBeGreaterThanOrEqual(FRESH_ID_LOW);
    expect(state().memos.at(-1)).toEqual({ id, name: 'メモ 2', folderId: 2, order: 10, content: '' });
    expect(state()).toMatchObject({ activeMemoId: id, activeFolderId: 2 });
    await vi.advanceTimersByTimeAsync(0);
    expect(fake.callsOf('save_board')).toEqual([{ id, content: '', expectedHash: NO_FILE_HASH }]);
    await vi.advanceTimersByTimeAsync(300);
    expect(fake.docs.memoIndex).toMatchObject({ activeMemoId: id, memos: [{ id: 1 }, { id: 3 }, { id }] });
  });

  it.each([
    ['the folder still has memos', 2, { activeMemoId: 5, activeFolderId: 2 }],
    ['the folder is left empty', 1, { activeMemoId: 2, activeFolderId: 2 }],
  ])('removing the active memo when %s selects the right one and deletes its page and photos', async (_, removed, expected) => {
    // Folder 1 holds memo 1; folder 2 holds memos 2 (order 8), 5 (order 3) and 6 (order 4).
    const { fake, store, state } = await start({
      boards: { 1: 'a', 2: 'b', 5: 'c', 6: 'd' },
      memoIndex: { ...memoIndex([[1, 1, 1], [2, 2, 8], [5, 2, 3], [6, 2, 4]]), activeMemoId: removed === 1 ? 1 : 2 },
    });
    store.removeMemo(removed);
    expect(state()).toMatchObject(expected);
    await vi.advanceTimersByTimeAsync(0);
    expect(fake.calls).toEqual([
      { name: 'delete_board', args: { id: removed } },
      { name: 'delete_memo_photos', args: { memoId: removed } },
    ]);
    expect(fake.docs.boards.has(removed)).toBe(false);
  });

  it('removing a memo drops its pending page write, so the deleted page stays deleted', async () => {
    const { fake, store } = await start({ boards: { 1: 'a', 2: 'b' } });
    store.switchMemo(2);
    store.setMemoContent('b, edited');
    store.removeMemo(2);
    await vi.advanceTimersByTimeAsync(1000);
    expect(fake.callsOf('save_board')).toEqual([]);
    expect([...fake.docs.boards.keys()]).toEqual([1]);
  });

  it('removing a folder moves its memos to the first remaining folder and touches no page', async () => {
    const { fake, store, state } = await start({ memoIndex: { ...memoIndex([[1, 2, 1], [2, 1, 2]], [1, 2, 3]), activeFolderId: 2 } });
    store.removeFolder(2);
    expect(state().memos.map((m) => [m.id, m.folderId, m.order])).toEqual([[1, 1, 1], [2, 1, 2]]);
    expect(state()).toMatchObject({ activeFolderId: 1, activeMemoId: 1 });
    await vi.advanceTimersByTimeAsync(300);
    expect(fake.calls.map((c) => c.name)).toEqual(['save_memo_index']);
  });

  it('adds folders with default or trimmed names and makes them active', async () => {
    const { store, state } = await start();
    store.addFolder();
    store.addFolder('  旅行 ');
    const [, second, third] = state().folders;
    expect(state().folders).toEqual([{ id: 1, name: 'メモ' }, { id: second.id, name: 'フォルダ 2' }, { id: third.id, name: '旅行' }]);
    expect(new Set([1, second.id, third.id]).size).toBe(3);
    expect(Math.min(second.id, third.id)).toBeGreaterThanOrEqual(FRESH_ID_LOW);
    expect(state()).toMatchObject({ activeFolderId: third.id, activeMemoId: 1 });
  });

  it('steps through the active folder by order, round both ends', async () => {
    const { store, state } = await start({ memoIndex: memoIndex([[1, 1, 3], [2, 2, 1], [3, 1, 1], [4, 1, 2]]) });
    const visited = (step: number) =>
      Array.from({ length: 4 }, () => {
        store.nextMemo(step);
        return state().activeMemoId;
      });
    // Folder 1 by order: 3, 4, 1; memo 1 is active.
    expect(visited(+1)).toEqual([3, 4, 1, 3]);
    expect(visited(-1)).toEqual([1, 4, 3, 1]);
    store.switchFolder(2);
    store.nextMemo(-1);
    expect(state()).toMatchObject({ activeMemoId: 2, activeFolderId: 2 });
  });
});

describe('tasks', () => {
  it('adds trimmed tasks with the next order and only the fields given', async () => {
    const { fake, store, state } = await start({ tasks: [{ id: 'x', title: 'old', done: false, order: 7 }, { id: 'y', title: 'no order', done: false }] });
    store.addTask('  ');
    store.addTask(' 打ち合わせ ', '2025-07-10', { dueTime: '15:00', allDay: false });
    store.addTask('牛乳');
    const [, , meeting, milk] = state().tasks;
    expect(meeting).toEqual({ id: meeting.id, title: '打ち合わせ', done: false, due: '2025-07-10', dueTime: '15:00', allDay: false, order: 8 });
    expect(milk).toEqual({ id: milk.id, title: '牛乳', done: false, order: 9 });
    expect(meeting.id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    await vi.advanceTimersByTimeAsync(300);
    expect(fake.callsOf('save_tasks')).toHaveLength(1);
  });

  it('toggling twice leaves no doneAt in the stored list', async () => {
    const { fake, store, state } = await start({ tasks: [{ id: 'a', title: 't', done: false, order: 1 }] });
    store.toggleTask('a');
    expect(state().tasks[0]).toMatchObject({ done: true, doneAt: '2025-07-09T12:00:01.000Z' });
    store.toggleTask('a');
    await vi.advanceTimersByTimeAsync(300);
    expect(fake.docs.tasks).toEqual([{ id: 'a', title: 't', done: false, order: 1 }]);
  });

  it('updates fields, removing those given without a value', async () => {
    const { store, state } = await start({ tasks: [{ id: 'a', title: 't', done: false, order: 1, priority: 'high', due: '2025-07-10' }] });
    store.updateTask('a', { title: 'u', priority: undefined });
    expect(state().tasks[0]).toEqual({ id: 'a', title: 'u', done: false, order: 1, due: '2025-07-10' });
  });

  it.each([
    ['down, after the target', 'a', 'c', ['b', 'c', 'a', 'd']],
    ['up, before the target', 'd', 'b', ['a', 'd', 'b', 'c']],
  ])('moves a task %s and renumbers the list', async (_, from, to, expected) => {
    const tasks = ['c', 'a', 'd', 'b'].map((id) => ({ id, title: id, done: false, order: { a: 1, b: 2, c: 3, d: 4 }[id] }));
    const { store, state } = await start({ tasks });
    store.reorderTasks(from, to);
    expect(state().tasks.map((t) => [t.id, t.order])).toEqual(expected.map((id, i) => [id, i + 1]));
  });

  it('offers the last removed task for undo, once', async () => {
    const { store, state } = await start({ tasks: [{ id: 'a', title: 'a', done: false, order: 1 }, { id: 'b', title: 'b', done: false, order: 2 }] });
    store.removeTask('a');
    const first = state().lastDeleted;
    store.removeTask('missing');
    expect(state().lastDeleted).toBe(first);
    store.undoDelete();
    store.undoDelete();
    expect(state().tasks.map((t) => t.id)).toEqual(['b', 'a']);
    expect(state().lastDeleted).toBeNull();
  });
});

describe('AI sessions', () => {
  it('adds, switches, updates and removes sessions, saving sessions and settings', async () => {
    const { fake, store, state } = await start();
    store.addAiSession();
    expect(state().aiSessions[1]).toEqual({ id: 2, lines: [{ kind: 'dim', text: '/help でコマンド一覧' }], history: [], input: '', shareBoard: false });
    expect(state().activeAiSession).toBe(2);
    store.updateAiSession(2, { id: 9, input: '下書き' } as never);
    expect(state().aiSessions[1]).toMatchObject({ id: 2, input: '下書き' });
    store.removeAiSession(2);
    expect(state().activeAiSession).toBe(1);
    await vi.advanceTimersByTimeAsync(300);
    expect(fake.docs.aiSessions).toEqual([state().aiSessions[0]]);
    expect(fake.docs.config).toMatchObject({ activeAiSession: 1 });
  });
});
