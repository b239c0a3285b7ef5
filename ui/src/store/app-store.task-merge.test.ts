// A change of the task file by the quick window, merged with this window's
// own unsaved changes against what this window last knew to be on disk.
import { describe, expect, it, vi } from 'vitest';
import type { FakeBridge } from '../testing/fake-bridge';
import { startStore, useFakeClock } from '../testing/store-harness';
import type { AppStore } from './app-store';
import type { Task } from './records';

const NOW = Date.parse('2025-07-09T01:00:00.000Z');
useFakeClock(NOW);

const task = (id: string, fields: Partial<Task> = {}): Task => ({ id, title: id, done: false, order: 1, ...fields });
const STORED = [task('a', { order: 1 }), task('b', { order: 2 })];
const QUICK = task('q', { title: 'クイックで追加', order: 3 });
const diskTasks = (fake: FakeBridge) => fake.docs.tasks as Task[];

type Step = (store: AppStore) => void;
type DiskStep = (tasks: Task[]) => Task[];
const toggleA: Step = (s) => s.toggleTask('a');
const retitleA: Step = (s) => s.updateTask('a', { title: 'こちらの題' });
const removeA: Step = (s) => s.removeTask('a');
const diskRetitleA: DiskStep = (t) => t.map((x) => (x.id === 'a' ? { ...x, title: 'ディスクの題' } : x));
const diskDropA: DiskStep = (t) => t.filter((x) => x.id !== 'a');

describe('tasks changed on disk while this window has unsaved changes', () => {
  it.each<[string, Step | null, DiskStep, (tasks: Task[]) => void]>([
    ['a task added on disk is added; an unchanged task takes the disk copy', null, diskRetitleA, (t) => {
      expect(t.map((x) => [x.id, x.title])).toEqual([['a', 'ディスクの題'], ['b', 'b'], ['q', 'クイックで追加']]);
    }],
    ['a toggle here survives', toggleA, (t) => t, (t) => {
      expect(t.find((x) => x.id === 'a')).toEqual({ ...STORED[0], done: true, doneAt: new Date(NOW + 1000).toISOString() });
    }],
    ['an edit here survives', retitleA, (t) => t, (t) => expect(t.find((x) => x.id === 'a')?.title).toBe('こちらの題')],
    ['a removal here stays removed', removeA, (t) => t, (t) => expect(t.map((x) => x.id)).toEqual(['b', 'q'])],
    ['changed on both sides keeps this window’s copy', retitleA, diskRetitleA,
      (t) => expect(t.find((x) => x.id === 'a')?.title).toBe('こちらの題')],
    ['removed here, changed on disk stays removed', removeA, diskRetitleA, (t) => expect(t.map((x) => x.id)).toEqual(['b', 'q'])],
    ['changed here, removed on disk keeps this window’s copy', retitleA, diskDropA,
      (t) => expect(t.map((x) => [x.id, x.title])).toEqual([['b', 'b'], ['q', 'クイックで追加'], ['a', 'こちらの題']])],
    ['unchanged here, missing on disk stays', null, diskDropA, (t) => expect(t.map((x) => x.id)).toEqual(['b', 'q', 'a'])],
    ['a task added here is kept', (s) => s.addTask('こちらで追加'), (t) => t,
      (t) => expect(t.map((x) => x.title)).toEqual(['a', 'b', 'クイックで追加', 'こちらで追加'])],
  ])('%s, in memory and in the pending write', async (_, here, onDisk, check) => {
    const { fake, store, state } = await startStore({ tasks: STORED }, { settle: true });
    here?.(store);
    fake.docs.tasks = [...onDisk(diskTasks(fake)), QUICK];
    await store.syncTasksFromDisk();
    check(state().tasks);
    await vi.advanceTimersByTimeAsync(300);
    if (here) check(diskTasks(fake));
    expect(fake.callsOf('save_tasks')).toHaveLength(here ? 1 : 0);
  });

  it('merges against the list last written, not the one read at start', async () => {
    const { fake, store, state } = await startStore({ tasks: STORED }, { settle: true });
    store.updateTask('a', { title: '書いた題' });
    await vi.advanceTimersByTimeAsync(300);
    // The quick window read the written list and changed "a" itself.
    fake.docs.tasks = [...diskTasks(fake).map((x) => (x.id === 'a' ? { ...x, title: 'クイックの題' } : x)), QUICK];
    await store.syncTasksFromDisk();
    expect(state().tasks.find((x) => x.id === 'a')?.title).toBe('クイックの題');
  });

  it('merges against the list last taken from disk', async () => {
    const { fake, store, state } = await startStore({ tasks: STORED }, { settle: true });
    fake.docs.tasks = [...STORED, QUICK];
    await store.syncTasksFromDisk();
    store.toggleTask('q');
    fake.docs.tasks = [...STORED, QUICK, task('q2', { order: 4 })];
    await store.syncTasksFromDisk();
    expect(state().tasks.map((x) => [x.id, x.done])).toEqual([['a', false], ['b', false], ['q', true], ['q2', false]]);
  });

  it('keeps an edit made while the disk was being read', async () => {
    const { fake, store, state } = await startStore({ tasks: STORED }, { settle: true });
    fake.docs.tasks = [...STORED, QUICK];
    fake.hold('load_tasks');
    const sync = store.syncTasksFromDisk();
    store.toggleTask('b');
    fake.release('load_tasks');
    await sync;
    expect(state().tasks.map((x) => [x.id, x.done])).toEqual([['a', false], ['b', true], ['q', false]]);
  });
});

describe('a task list from another machine, made while this one wrote its own', () => {
  it('keeps the toggle written here and the task added there', async () => {
    const { fake, store, state } = await startStore({ tasks: STORED }, { settle: true });
    store.toggleTask('a');
    await vi.advanceTimersByTimeAsync(300);
    // The other machine's list grew from the one read at start, not from this write.
    fake.docs.tasks = [...STORED, task('there', { order: 3 })];
    await store.syncTasksFromDisk();
    expect(state().tasks.map((x) => [x.id, x.done])).toEqual([['a', true], ['b', false], ['there', false]]);
    // The file lacks the toggle: it is written again.
    await vi.advanceTimersByTimeAsync(300);
    expect(diskTasks(fake).map((x) => [x.id, x.done])).toEqual([['a', true], ['b', false], ['there', false]]);
  });
});
