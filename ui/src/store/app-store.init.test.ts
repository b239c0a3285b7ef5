import { describe, expect, it, vi } from 'vitest';
import { setBridge } from '../bridge/bridge';
import { createFakeBridge, type FakeFiles } from '../testing/fake-bridge';
import { startStore as start, useFakeClock } from '../testing/store-harness';
import { createAppStore } from './app-store';

const NOW = Date.parse('2025-07-09T12:00:00.000Z');
const HOUR = 3_600_000;

useFakeClock(NOW);

describe('start-up load', () => {
  it('first start on an empty data directory shows one memo and writes only the index, 300 ms later', async () => {
    const { fake, state } = await start();
    expect(state()).toMatchObject({
      loaded: true,
      folders: [{ id: 1, name: 'メモ' }],
      memos: [{ id: 1, name: 'メモ 1', folderId: 1, order: 1, content: '' }],
      activeMemoId: 1,
      activeFolderId: 1,
      dataDir: '/home/user/.local/share/Tessarindo',
    });
    await vi.advanceTimersByTimeAsync(299);
    expect(fake.docs.memoIndex).toBeUndefined();
    await vi.advanceTimersByTimeAsync(1);
    expect(fake.docs.memoIndex).toEqual({
      folders: [{ id: 1, name: 'メモ' }],
      memos: [{ id: 1, name: 'メモ 1', folderId: 1, order: 1 }],
      activeMemoId: 1,
      activeFolderId: 1,
    });
    expect(fake.docs.boards.size).toBe(0);
  });

  it('rebuilds the index from the pages, named by their derived titles', async () => {
    const { fake, state } = await start({
      boards: { 10: '- [x] 牛乳\n- パン', 2: '\n  # 買い物リスト\n卵', 5: '   \n' },
    });
    expect(state().memos).toEqual([
      { id: 2, name: '買い物リスト', folderId: 1, order: 1, content: '\n  # 買い物リスト\n卵' },
      { id: 5, name: 'メモ 2', folderId: 1, order: 2, content: '   \n' },
      { id: 10, name: '牛乳', folderId: 1, order: 3, content: '- [x] 牛乳\n- パン' },
    ]);
    expect(state().activeMemoId).toBe(2);
    await vi.advanceTimersByTimeAsync(300);
    expect(fake.docs.memoIndex).toMatchObject({ activeMemoId: 2, activeFolderId: 1 });
  });

  it('matches a usable index with the pages and appends unlisted pages to the first folder', async () => {
    const { fake, state } = await start({
      boards: { 1: 'one', 7: '  ', 9: '>> 引用から' },
      memoIndex: {
        folders: [{ id: 3, name: '仕事' }, { id: 4, name: '家' }],
        memos: [{ id: 1, name: '議事録', folderId: 4, order: 5 }, { id: 2, name: 'ファイルなし', folderId: 3, order: 6 }],
        activeMemoId: 2,
        activeFolderId: 4,
      },
    });
    expect(state().memos).toEqual([
      { id: 1, name: '議事録', folderId: 4, order: 5, content: 'one' },
      { id: 2, name: 'ファイルなし', folderId: 3, order: 6, content: '' },
      { id: 7, name: 'メモ', folderId: 3, order: 3, content: '  ' },
      { id: 9, name: '引用から', folderId: 3, order: 4, content: '>> 引用から' },
    ]);
    expect(state()).toMatchObject({ activeMemoId: 2, activeFolderId: 4 });
    await vi.advanceTimersByTimeAsync(1000);
    expect(fake.callsOf('save_memo_index')).toEqual([]);
  });

  it.each([
    ['names nothing that exists', { activeMemoId: 99, activeFolderId: 99 }, { activeMemoId: 1, activeFolderId: 2 }],
    ['names an existing folder only', { activeMemoId: 99, activeFolderId: 1 }, { activeMemoId: 1, activeFolderId: 1 }],
  ])('falls back to the first memo and its folder when the index %s', async (_, active, expected) => {
    const { state } = await start({
      boards: { 1: 'a', 2: 'b' },
      memoIndex: {
        folders: [{ id: 1, name: 'A' }, { id: 2, name: 'B' }],
        memos: [{ id: 1, name: 'a', folderId: 2, order: 1 }, { id: 2, name: 'b', folderId: 1, order: 2 }],
        ...active,
      },
    });
    expect(state()).toMatchObject(expected);
  });

  it.each([
    ['no folders', { folders: [], memos: [] }],
    ['a list instead of an object', [1, 2]],
  ])('treats an index with %s as missing and saves a rebuilt one', async (_, memoIndex) => {
    const { fake, state } = await start({ boards: { 4: 'x' }, memoIndex });
    expect(state().memos.map((m) => m.id)).toEqual([4]);
    await vi.advanceTimersByTimeAsync(300);
    expect(fake.docs.memoIndex).toMatchObject({ folders: [{ id: 1, name: 'メモ' }], activeMemoId: 4 });
  });

  it('overlays the stored settings on the defaults and keeps unknown keys for every save', async () => {
    const { fake, store, state } = await start({ config: { theme: 'dark', mode: 'tasks', dataDir: '/mnt/memo' } });
    expect(state().config).toEqual({
      theme: 'dark',
      opacity: 100,
      alwaysOnTop: true,
      autoCollapse: true,
      activeAiSession: 1,
      mode: 'tasks',
      quickKey: 'Ctrl+Shift+N',
      quickTarget: 'task',
      calendarAccess: 'create',
      dataDir: '/mnt/memo',
    });
    expect(state().mode).toBe('tasks');
    store.setConfig({ opacity: 70 });
    await vi.advanceTimersByTimeAsync(300);
    expect(fake.docs.config).toMatchObject({ opacity: 70, dataDir: '/mnt/memo', theme: 'dark' });
  });

  it('takes stored lists only when they have the right shape', async () => {
    const session = (id: number) => ({ id, lines: [], history: [], input: '', shareBoard: false });
    const cases: Array<[FakeFiles, { tasks: number; sessions: number[]; active: number }]> = [
      [{ tasks: {}, aiSessions: [] }, { tasks: 0, sessions: [1], active: 1 }],
      [{ tasks: 'x', aiSessions: { id: 1 } }, { tasks: 0, sessions: [1], active: 1 }],
      [{ aiSessions: [session(4), session(6)], config: { activeAiSession: 6 } }, { tasks: 0, sessions: [4, 6], active: 6 }],
      [{ aiSessions: [session(4), session(6)], config: { activeAiSession: 2 } }, { tasks: 0, sessions: [4, 6], active: 4 }],
    ];
    for (const [files, expected] of cases) {
      const { state } = await start(files);
      expect({
        tasks: state().tasks.length,
        sessions: state().aiSessions.map((s) => s.id),
        active: state().activeAiSession,
      }).toEqual(expected);
    }
  });

  it('drops tasks completed 24 hours ago or longer, and keeps the rest', async () => {
    const ago = (hours: number) => new Date(NOW - hours * HOUR).toISOString();
    const tasks = [
      { id: 'done-25h', title: 'a', done: true, doneAt: ago(25), order: 1 },
      { id: 'done-24h', title: 'b', done: true, doneAt: ago(24), order: 2 },
      { id: 'done-23h', title: 'c', done: true, doneAt: ago(23), order: 3 },
      { id: 'done-no-time', title: 'd', done: true, order: 4 },
      { id: 'done-bad-time', title: 'e', done: true, doneAt: 'yesterday', order: 5 },
      { id: 'open-old', title: 'f', done: false, doneAt: ago(100), order: 6 },
    ];
    const { state } = await start({ tasks });
    expect(state().tasks.map((t) => t.id)).toEqual(['done-23h', 'done-no-time', 'open-old']);
  });

  it('reports a failing page listing, changes nothing and writes nothing; a retry loads', async () => {
    const fake = createFakeBridge({ files: { config: { theme: 'dark' } } });
    fake.fail('load_boards', 'Permission denied (os error 13)');
    setBridge(fake);
    const store = createAppStore();
    await store.init();
    expect(store.get()).toMatchObject({
      loaded: false,
      loadError: 'データを読み込めませんでした: Permission denied (os error 13)',
      config: { theme: 'light' },
    });
    // A hotkey can switch the mode before anything was loaded; that must not overwrite the settings.
    store.setMode('ai');
    store.setMemoContent('x');
    store.addTask('買う');
    await vi.advanceTimersByTimeAsync(1000);
    expect(fake.calls.filter((c) => c.name.startsWith('save_'))).toEqual([]);
    expect(fake.docs.config).toEqual({ theme: 'dark' });

    fake.fail('load_boards', null);
    await store.init();
    expect(store.get()).toMatchObject({ loaded: true, loadError: null, config: { theme: 'dark' } });
  });
});
