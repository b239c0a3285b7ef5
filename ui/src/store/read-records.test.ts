import { describe, expect, it } from 'vitest';
import { CONFIG_DEFAULTS } from './records';
import { FRESH_ID_LOW } from './fresh-id';
import { readConfig, readFolders, readMemoEntries, readTaskList, storedTaskList } from './read-records';

const ids = () => {
  let n = 0;
  return () => `new-${++n}`;
};

describe('reading a hand-written task list', () => {
  it.each<[string, unknown, unknown[], boolean]>([
    ['a mapping without id gets one', [{ title: '牛乳', done: false, order: 1 }],
      [{ id: 'new-1', title: '牛乳', done: false, order: 1 }], true],
    ['a plain string becomes an open task with that title', ['牛乳'],
      [{ id: 'new-1', title: '牛乳', done: false, order: 0 }], true],
    ['null entries are skipped', [null, { id: 'a', title: 'x', done: true, order: 2 }],
      [{ id: 'a', title: 'x', done: true, order: 2 }], false],
    ['a later duplicate id gets a fresh one', [{ id: 'a', title: '1', done: false, order: 1 }, { id: 'a', title: '2', done: false, order: 2 }],
      [{ id: 'a', title: '1', done: false, order: 1 }, { id: 'new-1', title: '2', done: false, order: 2 }], true],
    ['wrong types take their defaults', [{ id: 'a', title: 12, done: 'yes', order: 'first', allDay: 'no', priority: 'low' }],
      [{ id: 'a', title: '12', done: false, order: 0 }], false],
    ['impossible dates and times count as no due date', [{ id: 'a', title: 't', done: false, order: 1, due: '2026-13-45', dueTime: '25:99' }],
      [{ id: 'a', title: 't', done: false, order: 1 }], false],
    ['a leap day that exists is kept', [{ id: 'a', title: 't', done: false, order: 1, due: '2028-02-29', dueTime: '23:59' }],
      [{ id: 'a', title: 't', done: false, order: 1, due: '2028-02-29', dueTime: '23:59' }], false],
    ['an empty file (null) is an empty list', null, [], false],
  ])('%s', (_name, stored, tasks, repaired) => {
    const read = readTaskList(stored, ids())!;
    expect(read.tasks).toEqual(tasks);
    expect(read.repaired).toBe(repaired);
  });

  it.each([['a mapping', { a: 1 }], ['a scalar', 'text'], ['a number', 3]])('%s is no list', (_name, stored) => {
    expect(readTaskList(stored, ids())).toBeNull();
  });

  it('writes back what the user wrote for every field left unchanged, and the new value where it changed', () => {
    const stored = [
      { id: 'a', title: 't', done: 'yes', due: '2026-13-45', dueTime: '25:99', order: 'x', note: 'keep me' },
      '牛乳',
    ];
    const read = readTaskList(stored, ids())!;
    const [first, second] = read.tasks;
    expect(storedTaskList(read.tasks, read.originals)).toEqual([
      { id: 'a', title: 't', done: 'yes', due: '2026-13-45', dueTime: '25:99', order: 'x', note: 'keep me' },
      { id: 'new-1', title: '牛乳', done: false },
    ]);
    const changed = [{ ...first, due: '2026-12-01', done: true }, second];
    expect(storedTaskList(changed, read.originals)[0]).toEqual({
      id: 'a', title: 't', done: true, due: '2026-12-01', dueTime: '25:99', order: 'x', note: 'keep me',
    });
  });

  it('gives the same repaired ids on every read of the same file, distinct within it', () => {
    // Read again before the repaired ids reach the file, the list must not grow copies.
    const stored = ['牛乳', '牛乳', { title: 'IDなし' }, { id: 'a', title: '一' }, { id: 'a', title: '二' }];
    const first = readTaskList(stored)!.tasks.map((t) => t.id);
    expect(readTaskList(structuredClone(stored))!.tasks.map((t) => t.id)).toEqual(first);
    expect(new Set(first).size).toBe(first.length);
    for (const id of first.filter((id) => id !== 'a')) expect(id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
  });

  it('keeps a numeric id as a number in the file while the store uses its text', () => {
    const read = readTaskList([{ id: 7, title: 't', done: false, order: 1 }], ids())!;
    expect(read.tasks[0].id).toBe('7');
    expect(storedTaskList(read.tasks, read.originals)[0]).toMatchObject({ id: 7 });
  });
});

describe('reading hand-written settings', () => {
  it.each<[string, Record<string, unknown>, Record<string, unknown>]>([
    ['opacity 0 is raised to 50', { opacity: 0 }, { opacity: 50 }],
    ['opacity 500 is lowered to 100', { opacity: 500 }, { opacity: 100 }],
    ['a non-number opacity takes the default', { opacity: 'abc' }, { opacity: 100 }],
    ['an unknown mode shows the board', { mode: 'nonsense' }, { mode: 'board' }],
    ['an unknown theme is light', { theme: 'blue' }, { theme: 'light' }],
    ['a non-boolean switch takes its default', { autoCollapse: 'no', alwaysOnTop: 0 }, { autoCollapse: true, alwaysOnTop: true }],
    ['values in range stay', { opacity: 73, mode: 'tasks', theme: 'dark', calendarAccess: 'edit' }, { opacity: 73, mode: 'tasks', theme: 'dark', calendarAccess: 'edit' }],
    ['unknown keys travel along', { dataDir: '/x', mine: [1] }, { dataDir: '/x', mine: [1] }],
    ['an unknown calendar value is left for the settings card', { calendarAccess: 'all' }, { calendarAccess: 'all' }],
  ])('%s', (_name, stored, expected) => {
    expect(readConfig(stored)).toEqual({ ...CONFIG_DEFAULTS, ...expected });
  });
});

describe('reading hand-written folders', () => {
  it('gives later duplicates new ids in the range of new ids, the same on every read', () => {
    const stored = [{ id: 1, name: 'a' }, { id: 1, name: 'b' }, { id: 5, name: 'c' }, { id: 1, name: 'd' }];
    const read = readFolders(stored);
    const [, b, , d] = read.folders;
    expect(read.folders.map((f) => f.name)).toEqual(['a', 'b', 'c', 'd']);
    expect([read.folders[0].id, read.folders[2].id]).toEqual([1, 5]);
    for (const id of [b.id, d.id]) expect(Number.isInteger(id) && id >= FRESH_ID_LOW && id <= 0xffffffff).toBe(true);
    expect(b.id).not.toBe(d.id);
    expect(readFolders(structuredClone(stored)).folders).toEqual(read.folders);
    expect(read.renumbered).toBe(true);
    expect(readFolders([{ id: 1, name: 'a' }, { id: 2, name: 'b' }]).renumbered).toBe(false);
  });
});

describe('reading hand-written page entries', () => {
  it('gives an entry that repeats an id a new id of its own, and names the page whose text it showed', () => {
    const stored = [
      { id: 3, name: '買い物', folderId: 1, order: 1 },
      { id: 3, name: '買い物 (写し)', folderId: 2, order: 2 },
      { id: 'x', name: 'no id' },
      { id: 4, name: '日記', folderId: 1, order: 3 },
    ];
    const { memos, copies } = readMemoEntries(stored);
    expect(memos.map((m) => m.name)).toEqual(['買い物', '買い物 (写し)', '日記']);
    const copyId = memos[1].id;
    expect(copyId).toBeGreaterThanOrEqual(FRESH_ID_LOW);
    expect(copies).toEqual(new Map([[copyId, 3]]));
    // Two machines repairing the same file agree on the id, and so on the page file.
    expect(readMemoEntries(structuredClone(stored)).memos[1].id).toBe(copyId);
  });
});

describe('task file entries that make no task', () => {
  it('go back where they stood, after the task they followed, or at the end once that task is gone', () => {
    const stored = [true, { id: 'a', title: '一', done: false, order: 1 }, [1, 2], { id: 'b', title: '二', done: false, order: 2 }, false, null];
    const read = readTaskList(stored, ids())!;
    expect(read.tasks.map((t) => t.id)).toEqual(['a', 'b']);
    expect(read.repaired).toBe(false);
    expect(storedTaskList(read.tasks, read.originals, read.kept)).toEqual([true, read.tasks[0], [1, 2], read.tasks[1], false]);
    const withoutA = [read.tasks[1], { id: 'c', title: '三', done: false, order: 3 }];
    expect(storedTaskList(withoutA, read.originals, read.kept)).toEqual([true, withoutA[0], false, withoutA[1], [1, 2]]);
  });
});
