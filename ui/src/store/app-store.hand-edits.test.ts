import { describe, expect, it, vi } from 'vitest';
import { setBridge } from '../bridge/bridge';
import { createFakeBridge } from '../testing/fake-bridge';
import { startStore, useFakeClock } from '../testing/store-harness';
import { createAppStore } from './app-store';

const NOW = Date.parse('2025-07-09T12:00:00.000Z');

useFakeClock(NOW);

describe('a stored document that cannot be read', () => {
  it.each([
    ['tasks', 'load_tasks', 'tasks.yaml', 'save_tasks'],
    ['config', 'load_config', 'config.yaml', 'save_config'],
    ['index', 'load_memo_index', 'boards/index.yaml', 'save_memo_index'],
    ['sessions', 'load_ai_sessions', 'ai/sessions.yaml', 'save_ai_sessions'],
  ] as const)('%s: the rest loads, and nothing is written to that file', async (kind, load, file, save) => {
    const fake = createFakeBridge({
      files: { boards: { 1: 'メモの本文' }, tasks: [{ id: 'a', title: 'a', done: false, order: 1 }], config: { theme: 'dark' } },
    });
    fake.fail(load, 'illegal tab when looking for indentation at line 2 column 1');
    setBridge(fake);
    const store = createAppStore();
    await store.init();
    const state = store.get();
    expect(state.loaded).toBe(true);
    expect(state.loadError).toBeNull();
    expect(state.memos[0].content).toBe('メモの本文');
    expect(state.readFaults[kind]).toMatchObject({ file, line: 2 });
    store.setConfig({ opacity: 80 });
    store.addTask('追加');
    store.addFolder('新しい');
    store.addAiSession();
    await vi.advanceTimersByTimeAsync(1000);
    expect(fake.callsOf(save)).toHaveLength(0);
  });

  it.each([['a mapping', { a: 1 }], ['a scalar', 'text']])('a task file holding %s is left as it is', async (_n, tasks) => {
    const { fake, store, state } = await startStore({ tasks });
    expect(state().readFaults.tasks).toMatchObject({ notList: true });
    store.addTask('追加');
    await vi.advanceTimersByTimeAsync(1000);
    expect(fake.docs.tasks).toEqual(tasks);
  });

  it('settings that read again after a fix replace the defaults', async () => {
    const fake = createFakeBridge({ files: { config: { theme: 'dark', mode: 'tasks' } } });
    fake.fail('load_config', 'bad', 1);
    setBridge(fake);
    const store = createAppStore();
    await store.init();
    expect(store.get().config.theme).toBe('light');
    await store.syncFromDisk({ kind: 'config' });
    expect(store.get()).toMatchObject({ config: { theme: 'dark' }, mode: 'tasks', readFaults: {} });
  });
});

describe('hand-edited entries', () => {
  it('gives duplicate task ids fresh ones and saves them, so each row acts on itself', async () => {
    const twin = { id: 'a', title: '同じ', done: false, order: 1 };
    const { fake, store, state } = await startStore({ tasks: [twin, { ...twin, title: '写し' }] });
    const [first, second] = state().tasks;
    expect(second.id).not.toBe('a');
    await vi.advanceTimersByTimeAsync(300);
    expect((fake.docs.tasks as Array<{ id: string }>).map((t) => t.id)).toEqual(['a', second.id]);
    store.toggleTask(first.id);
    expect(state().tasks.map((t) => t.done)).toEqual([true, false]);
  });

  it('renumbers duplicate folders and saves the index; memos stay with the first', async () => {
    const { fake, state } = await startStore({
      boards: { 1: 'a', 2: 'b' },
      memoIndex: {
        folders: [{ id: 1, name: '一' }, { id: 1, name: '二' }, { id: 2, name: '三' }],
        memos: [{ id: 1, name: 'a', folderId: 1, order: 1 }, { id: 2, name: 'b', folderId: 2, order: 2 }],
        activeMemoId: 1,
        activeFolderId: 1,
      },
    });
    const ids = state().folders.map((f) => f.id);
    expect([ids[0], ids[2]]).toEqual([1, 2]);
    expect(new Set(ids).size).toBe(3);
    expect(state().memos.map((m) => m.folderId)).toEqual([1, 2]);
    await vi.advanceTimersByTimeAsync(300);
    expect((fake.docs.memoIndex as { folders: Array<{ id: number }> }).folders.map((f) => f.id)).toEqual(ids);
  });

  it('shows settings within range and keeps what the user wrote by hand', async () => {
    const { state } = await startStore({ config: { opacity: 0, mode: 'nonsense', dataDir: '/data' } });
    expect(state().config).toMatchObject({ opacity: 50, mode: 'board', dataDir: '/data' });
    expect(state().mode).toBe('board');
  });

  it('writes malformed fields back as they were until the user changes them', async () => {
    const stored = [{ id: 'a', title: 'x', done: false, order: 1, due: '2026-13-45' }, '牛乳', null];
    const { fake, store, state } = await startStore({ tasks: stored });
    expect(state().tasks.map((t) => [t.title, t.due])).toEqual([['x', undefined], ['牛乳', undefined]]);
    store.updateTask('a', { title: '直した' });
    await vi.advanceTimersByTimeAsync(300);
    expect(fake.docs.tasks).toEqual([
      { id: 'a', title: '直した', done: false, order: 1, due: '2026-13-45' },
      { id: state().tasks[1].id, title: '牛乳', done: false },
    ]);
  });
});

describe('a page that is not UTF-8', () => {
  it('is read-only: typing saves nothing over it, and converting makes it editable', async () => {
    const { fake, store, state } = await startStore({ notUtf8: { 1: '買い物\n牛乳' } });
    expect(state().unreadablePages).toEqual({ 1: { shiftJis: '買い物\n牛乳' } });
    store.setMemoContent('x');
    store.saveMemoNow();
    await vi.advanceTimersByTimeAsync(1000);
    expect(fake.callsOf('save_board')).toHaveLength(0);
    await store.convertPage(1);
    expect(state().unreadablePages).toEqual({});
    expect(state().memos[0].content).toBe('買い物\n牛乳');
    expect(fake.docs.convertedOriginals).toEqual(['買い物\n牛乳']);
    store.setMemoContent('買い物\n牛乳\n卵');
    await vi.advanceTimersByTimeAsync(500);
    expect(fake.docs.boards.get(1)).toBe('買い物\n牛乳\n卵');
  });

  it('one that is not Shift_JIS either stays read-only when converting fails', async () => {
    const { store, state } = await startStore({ notUtf8: { 1: null } });
    await store.convertPage(1);
    expect(state().unreadablePages).toEqual({ 1: { shiftJis: null } });
    expect(state().storageError).toBe('変換できませんでした: Shift_JIS として読めないため変換できません');
  });
});
