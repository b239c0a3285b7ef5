import { describe, expect, it, vi } from 'vitest';
import type { FakeBridge, FakeFiles } from '../testing/fake-bridge';
import { startStore, useFakeClock } from '../testing/store-harness';
import { appendLine } from './page-append';

const NOW = Date.parse('2025-07-09T12:00:00.000Z');

const start = (files: FakeFiles = {}) => startStore(files, { settle: true });

/** What the quick input window does to a page, straight on the files. */
function quickAppend(fake: FakeBridge, id: number, line: string) {
  fake.docs.boards.set(id, appendLine(fake.docs.boards.get(id) ?? '', line));
}

useFakeClock(NOW);

describe('tasks from disk', () => {
  it('merges the disk list with tasks only this window has, and the pending write sends the merge', async () => {
    const { fake, store, state } = await start({ tasks: [{ id: 'a', title: 'a', done: false, order: 1 }] });
    store.addTask('こちらで追加');
    const mine = state().tasks[1];
    fake.docs.tasks = [
      { id: 'a', title: 'a', done: false, order: 1 },
      { id: 'q', title: 'クイックで追加', done: false, order: 2 },
      { id: 'old', title: 'x', done: true, doneAt: new Date(NOW + 1000 - 25 * 3_600_000).toISOString(), order: 3 },
    ];
    await store.syncTasksFromDisk();
    expect(state().tasks.map((t) => t.id)).toEqual(['a', 'q', mine.id]);
    await vi.advanceTimersByTimeAsync(300);
    expect((fake.docs.tasks as Array<{ id: string }>).map((t) => t.id)).toEqual(['a', 'q', mine.id]);
    expect(fake.callsOf('save_tasks')).toHaveLength(1);
  });

  it('a load that fails marks the file unreadable, keeps the list and writes nothing until it reads again', async () => {
    const { fake, store, state } = await start({ tasks: [{ id: 'a', title: 'a', done: false, order: 1 }] });
    const before = state().tasks;
    fake.fail('load_tasks', 'illegal tab when looking for indentation at line 2 column 1');
    await store.syncTasksFromDisk();
    expect(state().tasks).toBe(before);
    expect(state().readFaults.tasks).toMatchObject({ file: 'tasks.yaml', line: 2 });
    store.addTask('書けない間の追加');
    await vi.advanceTimersByTimeAsync(1000);
    expect(fake.callsOf('save_tasks')).toHaveLength(0);
    fake.fail('load_tasks', null);
    await store.syncTasksFromDisk();
    expect(state().readFaults.tasks).toBeUndefined();
    await vi.advanceTimersByTimeAsync(1000);
    expect(fake.calls.map((c) => c.name)).toEqual(['load_tasks', 'load_tasks']);
  });
});

describe('a page from disk', () => {
  it('takes the disk text when no edit of the page is pending', async () => {
    const { fake, store, state } = await start({ boards: { 1: '買い物' } });
    quickAppend(fake, 1, '卵');
    await store.syncMemoFromDisk(1);
    expect(state().memos[0].content).toBe('買い物\n卵');
  });

  it.each([
    ['page ending without a line feed', '買い物', '買い物 牛乳', ['卵'], '買い物 牛乳\n卵'],
    ['page ending with a line feed', '買い物\n', '買い物\n牛乳\n', ['卵', 'パン'], '買い物\n牛乳\n卵\nパン'],
    ['empty page', '', '牛乳', ['卵'], '牛乳\n卵'],
    ['page emptied here', '買い物', '', ['卵'], '卵'],
    ['CR LF page', '買い物\r\n牛乳', '買い物\r\n牛乳 2', ['卵', 'パン'], '買い物\r\n牛乳 2\r\n卵\r\nパン'],
  ])('keeps lines appended to a %s while an edit is pending', async (_, stored, edited, lines, expected) => {
    const { fake, store, state } = await start({ boards: { 1: stored } });
    store.setMemoContent(edited);
    for (const line of lines) {
      quickAppend(fake, 1, line);
      await store.syncMemoFromDisk(1);
    }
    expect(state().memos[0].content).toBe(expected);
    await vi.advanceTimersByTimeAsync(500);
    expect(fake.docs.boards.get(1)).toBe(expected);
  });

  it('appends after this window has written the page itself', async () => {
    const { fake, store, state } = await start({ boards: { 1: 'a' } });
    store.setMemoContent('ab');
    await vi.advanceTimersByTimeAsync(500);
    store.setMemoContent('abc');
    quickAppend(fake, 1, 'クイック');
    await store.syncMemoFromDisk(1);
    expect(state().memos[0].content).toBe('abc\nクイック');
  });

  it('merges a pending edit with another change on disk by lines; a failed load changes nothing', async () => {
    const { fake, store, state } = await start({ boards: { 1: 'a\nb' } });
    store.setMemoContent('a\nb\nc');
    fake.docs.boards.set(1, 'a\nX\nd');
    await store.syncMemoFromDisk(1);
    fake.fail('load_boards', 'boom');
    await store.syncMemoFromDisk(1);
    expect(state().memos[0].content).toBe('a\nX\nd\nc');
    expect(state().storageError).toBeNull();
    await vi.advanceTimersByTimeAsync(500);
    expect(fake.docs.boards.get(1)).toBe('a\nX\nd\nc');
  });

  it('a keystroke made while the page is being read is not overwritten', async () => {
    const { fake, store, state } = await start({ boards: { 1: 'a' } });
    quickAppend(fake, 1, 'q');
    fake.hold('load_boards');
    const sync = store.syncMemoFromDisk(1);
    store.setMemoContent('ab');
    fake.release('load_boards');
    await sync;
    expect(state().memos[0].content).toBe('ab\nq');
  });
});
