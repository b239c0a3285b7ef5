// The reconciliation on its own: a plain state, a real save queue and the
// fake bridge's files, without the store around it.
import { describe, expect, it, vi } from 'vitest';
import { setBridge } from '../bridge/bridge';
import { createFakeBridge, type FakeFiles } from '../testing/fake-bridge';
import { useFakeClock } from '../testing/store-harness';
import { createDiskKnowledge, knowPage, pageKey, syncPage, syncTasks, type SyncContext } from './disk-sync';
import { freshId } from './fresh-id';
import type { DocumentKind } from './read-fault';
import { initialState, type AppState, type Task } from './records';
import { createSaveQueue } from './save-queue';

useFakeClock(Date.parse('2025-07-09T12:00:00.000Z'));

function context(files: FakeFiles, state: Partial<AppState>) {
  const fake = createFakeBridge({ files });
  setBridge(fake);
  let now: AppState = { ...initialState(), loaded: true, ...state };
  const written: number[] = [];
  const scheduled: DocumentKind[] = [];
  const queue = createSaveQueue();
  const ctx: SyncContext = {
    get: () => now,
    set: (partial) => void (now = { ...now, ...partial }),
    known: createDiskKnowledge(),
    queue,
    loaded: () => now.loaded,
    noReadFault: (kind) => now.readFaults[kind] === undefined,
    setFault: (kind, fault) => void (now = { ...now, readFaults: fault ? { ...now.readFaults, [kind]: fault } : {} }),
    writePage: (id) => (written.push(id), Promise.resolve(true)),
    schedulePage: (id) => queue.schedule(pageKey(id), 500, () => void written.push(id)),
    writeDocument: (kind) => (scheduled.push(kind), Promise.resolve(true)),
    scheduleDocument: (kind) => void scheduled.push(kind),
    applyMemos: (next) => (next ? ((now = { ...now, ...next }), true) : false),
    pruneNotice: () => {},
    newId: () => freshId([...now.memos, ...now.folders]),
    showOutcome: (write) => write.then(() => true),
  };
  return { fake, ctx, state: () => now, written, scheduled };
}

const page = (id: number, content: string) => ({ id, name: `p${id}`, folderId: 1, order: id, content });

describe('a page file changed elsewhere', () => {
  it.each([
    // what this window knew, what it shows, what the file holds now → what it shows after, a "(競合)" page, a write
    ['no typing here: the file wins', 'a\n', 'a\n', 'b\n', 'b\n', false, false],
    ['typing here, other lines there: merged and written back', 'a\nb\nc\n', 'A\nb\nc\n', 'a\nb\nC\n', 'A\nb\nC\n', false, true],
    ['both changed the same line: mine stays, theirs becomes a page', 'a\n', 'mine\n', 'theirs\n', 'mine\n', true, true],
    ['lines appended to the known text follow the shown text', 'a\n', 'a\nmine\n', 'a\nquick\n', 'a\nmine\nquick\n', false, true],
  ])('%s', async (_what, base, shown, disk, after, conflict, writes) => {
    const { ctx, state, written } = context({ boards: { '1': disk } }, { memos: [page(1, shown)], activeMemoId: 1 });
    knowPage(ctx.known, 1, base, 'hash of base');
    await syncPage(ctx, 1);
    expect(state().memos[0].content).toBe(after);
    expect(state().memos.some((m) => m.name === 'p1 (競合)')).toBe(conflict);
    // What the file holds is known now, hash and all: the next save names it.
    expect(ctx.known.pageText.get(1)).toBe(disk);
    expect(ctx.known.pageHash.get(1)).not.toBe('hash of base');
    await vi.advanceTimersByTimeAsync(500);
    expect(written.includes(1)).toBe(writes);
  });

  it('a file gone with typing unsaved: the page stays and its next save expects no file', async () => {
    const { ctx, state } = context({ boards: { '2': 'other' } }, { memos: [page(1, 'typed'), page(2, 'other')], activeMemoId: 1 });
    knowPage(ctx.known, 1, 'saved', 'hash of saved');
    await syncPage(ctx, 1);
    expect(state().memos.map((m) => m.id)).toEqual([1, 2]);
    expect(ctx.known.pageHash.has(1)).toBe(false);
  });
});

describe('the task list changed elsewhere', () => {
  const task = (id: string, title = id): Task => ({ id, title, done: false, order: 1 });

  it.each([
    ['readable: merged with what only this window has, and written', false, [task('a'), task('here')], ['a', 'there', 'here'], true],
    ['unreadable until now: taken whole, nothing written', true, [task('a'), task('here')], ['a', 'there'], false],
  ])('%s', async (_what, faulted, mine, after, writes) => {
    const { ctx, state, scheduled } = context(
      { tasks: [task('a'), task('there')] },
      { tasks: mine, readFaults: faulted ? { tasks: { file: 'tasks.yaml', line: 1, detail: '', notList: false } } : {} },
    );
    ctx.known.taskLists = [[task('a')]];
    await syncTasks(ctx);
    expect(state().tasks.map((t) => t.id)).toEqual(after);
    expect(state().readFaults.tasks).toBeUndefined();
    expect(scheduled.includes('tasks')).toBe(writes);
    expect(ctx.known.docHash.tasks).toMatch(/^[0-9a-f]+$/);
  });
});
