// What this window knows of the stored files, and the paths that bring a
// change made elsewhere (another program, the quick window, a sync engine)
// into the store. Every merge here works against what the file held when this
// window last read or wrote it, so typing not yet saved survives.
import * as commands from '../bridge/commands';
import { mergeConfig } from './config-merge';
import { conflictNotice, conflictPageName } from './conflict-names';
import { mergeCopies } from './copy-merge';
import { indexBase, mergeIndex, sameEntries, type IndexMerge } from './index-merge';
import { mergeList } from './list-merge';
import * as memoOps from './memo-ops';
import { appendLine, appendedLines } from './page-append';
import { storedPages } from './page-adoption';
import { pageFromDisk } from './page-from-disk';
import { remember, type SeenText } from './page-history';
import { purgeCompleted } from './purge';
import { notListFault, readFault, type DocumentKind, type ReadFault } from './read-fault';
import { readConfig, readTaskList, type KeptEntry, type Originals } from './read-records';
import type { AiSession, AppState, Task } from './records';
import type { SaveQueue } from './save-queue';
import { holdsChangesHere, rememberList, taskBase } from './task-base';
import * as taskOps from './task-ops';

const INDEX_HISTORY_LENGTH = 20;
/** A page file found missing is looked for again after this long before its page leaves the list. */
export const GONE_CONFIRM_MS = 1500;

export const pageKey = (id: number) => `board-${id}`;

export interface DiskKnowledge {
  /** What each page file holds: read at start, written here, or taken from disk by a synchronisation. */
  pageText: Map<number, string>;
  /** The hash of each page file's bytes, named by every save of the page; none known means no file is expected. */
  pageHash: Map<number, string>;
  /** Per page, the versions seen (page-history.ts). */
  pageHistory: Map<number, SeenText[]>;
  /** The sync engine's conflict copies (copy id → page id). */
  copies: Map<number, number>;
  /** Copies already merged, or present at start and so left to the user. */
  settledCopies: Set<number>;
  /** The task lists read or written here, newest last; a synchronisation merges against one (task-base.ts). */
  taskLists: Task[][];
  /** The stored values replaced when tasks were read, written back while unchanged. */
  taskOriginals: Map<string, Originals>;
  /** The entries of tasks.yaml that make no task. */
  taskKept: KeptEntry[];
  /**
   * The documents as their files hold them: what a change made elsewhere is
   * merged against.
   */
  docs: { tasks: unknown; config: unknown; index: unknown; sessions: unknown };
  /**
   * The hashes of the documents' bytes, sent with every save so that the
   * back end refuses to write over a change this window has not merged yet.
   */
  docHash: Partial<Record<DocumentKind, string>>;
  /** The versions of index.yaml seen here, oldest first (index-merge.ts). */
  indexSeen: unknown[];
  /** A second look for page files found missing, while one is due. */
  goneCheck: ReturnType<typeof setTimeout> | null;
}

export function createDiskKnowledge(): DiskKnowledge {
  return {
    pageText: new Map(),
    pageHash: new Map(),
    pageHistory: new Map(),
    copies: new Map(),
    settledCopies: new Set(),
    taskLists: [],
    taskOriginals: new Map(),
    taskKept: [],
    docs: { tasks: undefined, config: undefined, index: undefined, sessions: undefined },
    docHash: {},
    indexSeen: [],
    goneCheck: null,
  };
}

/** A version the same as the last one seen is not kept again: repeats would push the version both sides shared out of the history. */
export function seeIndex(known: DiskKnowledge, index: unknown): void {
  const seen = known.indexSeen;
  if (seen.length > 0 && sameEntries(seen[seen.length - 1], index)) return;
  known.indexSeen = [...seen, index].slice(-INDEX_HISTORY_LENGTH);
}

/** The page file holds `text`, whose bytes hash to `hash` (unknown: whatever a file-less page expects). */
export function knowPage(known: DiskKnowledge, id: number, text: string, hash: string | undefined): void {
  known.pageText.set(id, text);
  if (hash === undefined) known.pageHash.delete(id);
  else known.pageHash.set(id, hash);
}

/** Nothing is known of the page's file: its next save expects none. */
export function forgetPageFile(known: DiskKnowledge, id: number): void {
  known.pageText.delete(id);
  known.pageHash.delete(id);
}

export function seeText(known: DiskKnowledge, id: number, text: string, own: boolean): void {
  known.pageHistory.set(id, remember(known.pageHistory.get(id) ?? [], text, own));
}

export function knowTasks(known: DiskKnowledge, list: Task[]): void {
  known.taskLists = rememberList(known.taskLists, list);
}

/** What the reconciliation needs of the store: its state, and its writes. */
export interface SyncContext {
  get(): AppState;
  set(partial: Partial<AppState>): void;
  known: DiskKnowledge;
  queue: SaveQueue;
  /** The stored documents were read at start; nothing is written before. */
  loaded(): boolean;
  /** The document's file has no read fault. */
  noReadFault(kind: DocumentKind): boolean;
  setFault(kind: DocumentKind, fault: ReadFault | null): void;
  /** Writes the page now; undefined when it may not be written. */
  writePage(id: number): Promise<boolean> | undefined;
  /** Writes the page after the usual delay. */
  schedulePage(id: number): void;
  writeDocument(kind: DocumentKind): Promise<boolean>;
  scheduleDocument(kind: DocumentKind): void;
  /** Takes a new folders-and-pages slice and schedules the index; false for null. */
  applyMemos(next: memoOps.MemoSlice | null): boolean;
  /** Drops the notice of a page that is gone. */
  pruneNotice(): void;
  /** A page or folder id that nothing holds yet. */
  newId(): number;
  /** Shows the outcome of a write in the banner. */
  showOutcome(write: Promise<unknown>): Promise<boolean>;
}

const setPageText = (ctx: SyncContext, id: number, content: string) =>
  ctx.set({ memos: ctx.get().memos.map((m) => (m.id === id ? { ...m, content } : m)) });

/** Nothing more is written of the page, and nothing is known of its file. */
export function forgetPage(ctx: SyncContext, id: number): void {
  ctx.queue.cancel(pageKey(id));
  forgetPageFile(ctx.known, id);
}

// Both sides changed the same lines of a page: the other version becomes a
// page of its own beside it, written at once.
function keepConflict(ctx: SyncContext, id: number, text: string) {
  const { get, set } = ctx;
  const memo = get().memos.find((m) => m.id === id);
  if (!memo) return;
  const copy = {
    id: ctx.newId(),
    name: conflictPageName(memo.name),
    folderId: memo.folderId,
    order: get().memos.reduce((max, m) => Math.max(max, m.order), 0) + 1,
    content: text,
  };
  set({ memos: [...get().memos, copy], notice: conflictNotice(memo.name), noticePage: copy.id });
  void ctx.writePage(copy.id);
  ctx.scheduleDocument('index');
}

function applyIndexMerge(ctx: SyncContext, merged: IndexMerge) {
  for (const id of merged.removed) forgetPage(ctx, id);
  ctx.set(merged.slice);
  // Entries that shared another's id hold its text under an id of their own.
  for (const id of merged.copies.keys()) {
    knowPage(ctx.known, id, '', undefined);
    void ctx.writePage(id);
  }
  if (merged.copies.size > 0) ctx.scheduleDocument('index');
}

// A page whose file another program or machine deleted leaves the list,
// unless it holds typing not saved yet (its next save writes it back). The
// file is looked for again a moment later: a sync engine replacing a file
// can leave its name empty for an instant.
const gonePages = (ctx: SyncContext, present: ReadonlySet<number>) =>
  ctx
    .get()
    .memos.filter(
      (m) => !present.has(m.id) && ctx.known.pageText.get(m.id) === m.content && !ctx.queue.isPending(pageKey(m.id)),
    );

function dropGonePages(ctx: SyncContext, present: ReadonlySet<number>) {
  const { known } = ctx;
  if (known.goneCheck !== null || gonePages(ctx, present).length === 0) return;
  known.goneCheck = setTimeout(async () => {
    let boards: unknown;
    try {
      boards = await commands.loadBoards();
    } catch {
      return;
    } finally {
      known.goneCheck = null;
    }
    let slice: memoOps.MemoSlice = ctx.get();
    for (const memo of gonePages(ctx, new Set(storedPages(boards).map((p) => p.id)))) {
      const next = memoOps.removeMemo(slice, memo.id);
      if (!next) continue;
      slice = next;
      forgetPage(ctx, memo.id);
    }
    if (slice !== ctx.get()) void ctx.applyMemos(slice);
  }, GONE_CONFIRM_MS);
}

/** A change of index.yaml (or of a page the window does not list): folders and pages merged three ways. */
export async function syncIndex(ctx: SyncContext): Promise<void> {
  const { get, known, queue } = ctx;
  let answers: [commands.Hashed, unknown, commands.IndexCopy[]];
  try {
    answers = await Promise.all([commands.loadMemoIndex(), commands.loadBoards(), commands.loadIndexCopies()]);
  } catch {
    return;
  }
  const [{ value: index, hash: indexHash }, boards, indexCopies] = answers;
  const pages = storedPages(boards);
  for (const page of pages) if (page.copyOf !== undefined) known.copies.set(page.id, page.copyOf);
  const keep = (id: number) => id === get().activeMemoId || queue.isPending(pageKey(id));
  const merged = mergeIndex(indexBase(known.indexSeen, get(), index) ?? known.docs.index, get(), index, pages, keep);
  known.docs.index = index;
  known.docHash.index = indexHash;
  seeIndex(known, index);
  if (!merged) return;
  applyIndexMerge(ctx, merged);
  for (const page of pages) {
    if (known.pageText.has(page.id)) continue;
    knowPage(known, page.id, page.content, page.hash);
    seeText(known, page.id, page.content, false);
  }
  dropGonePages(ctx, new Set(pages.map((p) => p.id)));
  // The index a sync engine kept aside when both machines changed it is
  // one more version to merge; once the merge is written it goes to the trash.
  for (const copy of Array.isArray(indexCopies) ? indexCopies : []) {
    const fromCopy = mergeIndex(indexBase(known.indexSeen, get(), copy.index), get(), copy.index, pages, keep);
    seeIndex(known, copy.index);
    if (fromCopy) applyIndexMerge(ctx, fromCopy);
    if (!ctx.loaded()) continue;
    const trash = () => void commands.trashIndexCopy(copy.name).catch(() => {});
    // A copy that adds nothing to what the file holds goes without a write:
    // every write is one more change for the other machine to take in.
    if (sameEntries(memoOps.buildMemoIndex(get()), index) && !queue.isPending('index')) {
      trash();
      continue;
    }
    queue.cancel('index');
    void ctx.writeDocument('index').then((written) => written && trash());
  }
  ctx.pruneNotice();
  applyCopies(ctx);
}

// Conflict copies that can be merged into their page now are, and the
// page is written; a copy with nothing of its own left goes to the trash.
export function applyCopies(ctx: SyncContext): void {
  const { get, known, queue } = ctx;
  const result = mergeCopies(get().memos, known.copies, known.settledCopies, (id) => known.pageHistory.get(id) ?? []);
  for (const id of result.settled) known.settledCopies.add(id);
  for (const [id, text] of result.pages) {
    setPageText(ctx, id, text);
    if (ctx.loaded()) ctx.schedulePage(id);
  }
  if (!ctx.loaded()) return;
  for (const id of result.absorbed) {
    const pageId = known.copies.get(id)!;
    // The merged page reaches its file before the copy leaves.
    const pageSaved = result.pages.has(pageId) ? (queue.cancel(pageKey(pageId)), ctx.writePage(pageId)) : Promise.resolve(true);
    void Promise.resolve(pageSaved).then((saved) => {
      if (!saved || !get().memos.some((m) => m.id === id)) return;
      const next = memoOps.removeMemo(get(), id);
      if (!next) return;
      forgetPage(ctx, id);
      known.copies.delete(id);
      void ctx.applyMemos(next);
      void ctx.showOutcome(commands.trashBoard(id));
    });
  }
}

export async function syncSessions(ctx: SyncContext): Promise<void> {
  let disk: unknown;
  try {
    ({ value: disk, hash: ctx.known.docHash.sessions } = await commands.loadAiSessions());
  } catch {
    return;
  }
  const listOf = (value: unknown) =>
    (Array.isArray(value) ? value : []).filter((s): s is AiSession => s !== null && typeof s === 'object' && typeof s.id === 'number');
  const merged = mergeList(listOf(ctx.known.docs.sessions), ctx.get().aiSessions, listOf(disk), (s) => s, () => false, (s) => s);
  if (merged.length > 0) ctx.set({ aiSessions: merged });
  ctx.known.docs.sessions = disk;
}

export async function syncConfig(ctx: SyncContext): Promise<void> {
  let disk: unknown;
  let hash: string;
  try {
    ({ value: disk, hash } = await commands.loadConfig());
  } catch (thrown) {
    if (!ctx.noReadFault('config')) ctx.setFault('config', readFault('config', thrown));
    return;
  }
  if (ctx.noReadFault('config')) {
    ctx.set({ config: readConfig(mergeConfig(ctx.known.docs.config, ctx.get().config, disk)) });
  } else {
    // Nothing could change here while the file was unreadable: take it whole.
    const config = readConfig(disk);
    ctx.set({ config, mode: config.mode });
    ctx.setFault('config', null);
  }
  ctx.known.docs.config = disk;
  ctx.known.docHash.config = hash;
}

/** Reads the task list again; merges, or takes it whole while it was unreadable. */
export async function syncTasks(ctx: SyncContext): Promise<void> {
  const { get, set, known } = ctx;
  let answer: unknown;
  let hash: string;
  try {
    ({ value: answer, hash } = await commands.loadTasks());
  } catch (thrown) {
    ctx.setFault('tasks', readFault('tasks', thrown));
    return;
  }
  const read = readTaskList(answer);
  if (!read) {
    ctx.setFault('tasks', notListFault('tasks'));
    return;
  }
  known.taskKept = read.kept;
  if (ctx.noReadFault('tasks')) {
    const base = taskBase(known.taskLists, get().tasks, read.tasks) ?? [];
    const tasks = taskOps.mergeFromDisk(read.tasks, get().tasks, base, Date.now());
    set({ tasks });
    for (const [id, replaced] of read.originals) known.taskOriginals.set(id, replaced);
    // A change made here that the file lacks (it came from another
    // machine's list, made at the same time) has to reach the file.
    if (holdsChangesHere(tasks, read.tasks, base)) ctx.scheduleDocument('tasks');
  } else {
    // Nothing could change here while the file was unreadable: take it whole.
    set({ tasks: purgeCompleted(read.tasks, Date.now()) });
    known.taskOriginals = read.originals;
    ctx.setFault('tasks', null);
  }
  knowTasks(known, read.tasks);
  known.docs.tasks = answer;
  known.docHash.tasks = hash;
  if (read.repaired) ctx.scheduleDocument('tasks');
}

/** Reads one page file again and brings its change into the page. */
export async function syncPage(ctx: SyncContext, id: number): Promise<void> {
  const { get, set, known, queue } = ctx;
  let pages: commands.BoardPage[];
  try {
    pages = await commands.loadBoards();
  } catch {
    return;
  }
  const page = pages.filter((p) => p.id === id).pop();
  const memo = get().memos.find((m) => m.id === id);
  if (!memo) return;
  if (!page) {
    // The file went: unsaved text stays in the editor, and its next save
    // writes it back; a page without any leaves the list.
    if (known.pageText.get(id) !== memo.content || queue.isPending(pageKey(id))) forgetPageFile(known, id);
    else dropGonePages(ctx, new Set(storedPages(pages).map((p) => p.id)));
    return;
  }
  if (page.notUtf8 === true || get().unreadablePages[id] !== undefined) {
    // Still not UTF-8, or made UTF-8 by hand since: either way the file has the say.
    const { [id]: _was, ...others } = get().unreadablePages;
    set({ unreadablePages: page.notUtf8 === true ? { ...others, [id]: { shiftJis: page.shiftJis ?? null } } : others });
    if (page.notUtf8 === true) return;
  }
  const base = known.pageText.get(id) ?? '';
  knowPage(known, id, page.content, page.hash);
  seeText(known, id, page.content, false);
  // Lines appended to the known text (the quick window's way) follow the
  // shown text; any other change is merged by lines.
  const lines = appendedLines(base, page.content);
  const outcome =
    lines !== null && memo.content !== base
      ? { content: appendLine(memo.content, lines), conflict: null }
      : pageFromDisk(base, memo.content, page.content);
  setPageText(ctx, id, outcome.content);
  if (outcome.conflict !== null) keepConflict(ctx, id, outcome.conflict);
  if (outcome.content !== page.content && !queue.isPending(pageKey(id))) ctx.schedulePage(id);
  applyCopies(ctx);
}
