// The document's state store: all of the user's working data, the operations
// the views call, the start-up load, the delayed writes back to the files and
// the synchronisation with what the quick input window wrote.
//
// Operations apply at once and in call order; writes run in the background
// and report through `storageError`. Only `init`, the two synchronisations and
// `flushPendingSaves` can be awaited.
import * as commands from '../bridge/commands';
import type { DataChange } from '../bridge/events';
import { checkedSave } from './checked-save';
import { mergeConfig } from './config-merge';
import { conflictNotice, conflictPageName } from './conflict-names';
import { mergeCopies } from './copy-merge';
import { createStore, type Store } from './create-store';
import { createDiskKnowledge, knowTasks, seeIndex, seeText as seeTextOf } from './disk-sync';
import { failureText, loadFailedText, saveFailedText } from './failure-text';
import { freshId } from './fresh-id';
import { indexBase, mergeIndex, sameEntries, type IndexMerge } from './index-merge';
import { mergeList } from './list-merge';
import * as memoOps from './memo-ops';
import { appendLine, appendedLines } from './page-append';
import { storedPages } from './page-adoption';
import { pageFromDisk } from './page-from-disk';
import { purgeCompleted } from './purge';
import { faultText, readFault, notListFault, type DocumentKind, type ReadFault } from './read-fault';
import { readConfig, readTaskList, storedTaskList } from './read-records';
import { initialState, type AiSession, type AppState, type Config, type Mode, type RevealRequest, type Task } from './records';
import { createSaveQueue, type Write } from './save-queue';
import { createSaveRetry } from './save-retry';
import * as sessionOps from './session-ops';
import { buildStartupState } from './startup-load';
import { holdsChangesHere, taskBase } from './task-base';
import * as taskOps from './task-ops';
import { afterRules, tickTask } from './task-repeat';

/** A page is written this long after its last change, every other document after DOCUMENT_DELAY_MS. */
export const PAGE_DELAY_MS = 500;
export const DOCUMENT_DELAY_MS = 300;
/** A page file found missing is looked for again after this long before its page leaves the list. */
export const GONE_CONFIRM_MS = 1500;
export const RECOVERED_NOTICE = '保存できなかったメモを復元しました';
export const RECOVERED_TASKS_NOTICE = '保存できなかったタスクの変更を復元しました';

export interface AppStore extends Store<AppState> {
  init(): Promise<void>;
  clearStorageError(): void;
  setMode(mode: Mode): void;
  setConfig(partial: Partial<Config>): void;
  setAiDraft(text: string | null): void;
  /** Asks the board or the tasks view to show a place; the view clears it when it has. */
  setReveal(request: RevealRequest | null): void;

  setMemoContent(text: string): void;
  /** Writes the active page now; resolves true once the write succeeded. */
  saveMemoNow(): Promise<boolean>;
  switchMemo(id: number): void;
  nextMemo(step: number): void;
  addMemo(folderId?: number): void;
  removeMemo(id: number): void;
  renameMemo(id: number, name: string): void;
  addFolder(name?: string): void;
  renameFolder(id: number, name: string): void;
  removeFolder(id: number): void;
  switchFolder(id: number): void;

  addTask(title: string, due?: string, options?: taskOps.DueOptions): void;
  toggleTask(id: string): void;
  updateTask(id: string, partial: Partial<Task>): void;
  removeTask(id: string): void;
  undoDelete(): void;
  reorderTasks(fromId: string, toId: string): void;

  switchAiSession(id: number): void;
  addAiSession(): void;
  removeAiSession(id: number): void;
  updateAiSession(id: number, partial: Partial<AiSession>): void;

  /** Reads the task list again (after the quick window or another program changed it); merges, or takes it whole while it was unreadable. */
  syncTasksFromDisk(): Promise<void>;
  syncMemoFromDisk(id: number): Promise<void>;
  /** Rewrites a page that is Shift_JIS as UTF-8 (the original goes to the trash) and makes it editable. */
  convertPage(id: number): Promise<void>;
  /** Brings in a change another program made to a stored file ("data:changed"). */
  syncFromDisk(change: DataChange): Promise<void>;
  clearNotice(): void;
  /**
   * Writes every pending save now (the program is quitting), failing ones
   * included; page text that still cannot be written goes to a recovery file
   * outside the data folder. Resolves when all have answered.
   */
  flushPendingSaves(): Promise<void>;
}

type DocumentKey = 'memo-index' | 'tasks' | 'config' | 'ai-sessions';

const KEY_KIND: Record<DocumentKey, DocumentKind> = {
  'memo-index': 'index',
  tasks: 'tasks',
  config: 'config',
  'ai-sessions': 'sessions',
};


const pageKey = (id: number) => `board-${id}`;

export function createAppStore(): AppStore {
  const store = createStore<AppState>(initialState());
  const { get, set } = store;
  const queue = createSaveQueue();
  const retry = createSaveRetry(queue);
  // What the files hold as far as this window knows (disk-sync.ts).
  const known = createDiskKnowledge();
  const seeText = (id: number, text: string, own: boolean) => seeTextOf(known, id, text, own);

  /**
   * Shows the outcome of a write in `storageError`; resolves whether it
   * succeeded. A failed write under `key` is tried again by `again`
   * (save-retry.ts) until it succeeds.
   */
  const report = (write: Promise<unknown>, key?: string, again?: Write): Promise<boolean> =>
    write.then(
      () => {
        if (key !== undefined) retry.succeeded(key);
        if (retry.failing().length === 0) set({ storageError: null });
        return true;
      },
      (thrown) => {
        set({ storageError: saveFailedText(thrown) });
        if (key !== undefined && again) retry.failed(key, again);
        return false;
      },
    );

  // Nothing is written before the stored documents were read, so a failed or
  // unfinished start can never overwrite them.
  const writable = () => get().loaded;
  // A file that could not be read is left as it is until it reads again.
  const readable = (kind: DocumentKind) => get().readFaults[kind] === undefined;
  const setFault = (kind: DocumentKind, fault: ReadFault | null) => {
    const { [kind]: _old, ...others } = get().readFaults;
    set({ readFaults: fault ? { ...others, [kind]: fault } : others });
  };

  // A page whose file is not UTF-8 is shown read-only: writing it would replace what it holds.
  const pageWritable = (id: number) => get().unreadablePages[id] === undefined;

  const writePage = (id: number): Promise<boolean> | undefined => {
    if (!get().memos.some((m) => m.id === id) || !writable() || !pageWritable(id)) return undefined;
    const save = async () => {
      const memo = get().memos.find((m) => m.id === id);
      if (!memo) return;
      const content = memo.content;
      // A page whose file this window has not read (new here, learnt from
      // the index before its file arrived, or its file gone) expects no file:
      // a file that turned up meanwhile is read and merged, never written over.
      await commands.saveBoard(id, content, known.pageText.get(id) ?? '');
      known.pageText.set(id, content);
      seeText(id, content, true);
    };
    return report(checkedSave(save, () => app.syncMemoFromDisk(id)), pageKey(id), () => writePage(id));
  };

  const documentSaves: Record<DocumentKey, () => Promise<void>> = {
    'memo-index': () =>
      checkedSave(async () => {
        const index = memoOps.buildMemoIndex(get());
        await commands.saveMemoIndex(index, known.docs.index);
        known.docs.index = index;
        seeIndex(known, index);
      }, syncIndex),
    tasks: () =>
      checkedSave(async () => {
        const tasks = get().tasks;
        const stored = storedTaskList(tasks, known.taskOriginals, known.taskKept);
        await commands.saveTasks(stored, known.docs.tasks);
        knowTasks(known, tasks);
        known.docs.tasks = stored;
      }, () => app.syncTasksFromDisk()),
    config: () =>
      checkedSave(async () => {
        const config = get().config;
        await commands.saveConfig(config, known.docs.config);
        known.docs.config = config;
      }, syncConfig),
    'ai-sessions': () =>
      checkedSave(async () => {
        const sessions = get().aiSessions;
        await commands.saveAiSessions(sessions, known.docs.sessions);
        known.docs.sessions = sessions;
      }, syncSessions),
  };
  const writeDocument = (key: DocumentKey): Promise<boolean> =>
    report(documentSaves[key](), key, () => (readable(KEY_KIND[key]) ? writeDocument(key) : undefined));

  const scheduleDocument = (key: DocumentKey) => {
    const kind = KEY_KIND[key];
    if (!writable() || !readable(kind)) return;
    // The file may have become unreadable while the write waited.
    queue.schedule(key, DOCUMENT_DELAY_MS, () => (readable(kind) ? writeDocument(key) : undefined));
  };

  // The notice of a page kept in two versions goes with that page.
  const pruneNotice = () => {
    const page = get().noticePage;
    if (page !== null && !get().memos.some((m) => m.id === page)) set({ notice: null, noticePage: null });
  };

  const applyMemos = (next: memoOps.MemoSlice | null): boolean => {
    if (!next) return false;
    set(next);
    pruneNotice();
    scheduleDocument('memo-index');
    return true;
  };

  const applyTasks = (tasks: Task[] | null, extra: Partial<AppState> = {}) => {
    if (!tasks || !readable('tasks')) return;
    set({ ...extra, tasks });
    scheduleDocument('tasks');
  };

  const applySessions = (aiSessions: AiSession[]) => {
    set({ aiSessions });
    scheduleDocument('ai-sessions');
  };

  // A new page or folder id (fresh-id.ts), taken by no page and no folder.
  const newId = () => freshId([...get().memos, ...get().folders]);

  const setPageText = (id: number, content: string) =>
    set({ memos: get().memos.map((m) => (m.id === id ? { ...m, content } : m)) });

  // Both sides changed the same lines of a page: the other version becomes a
  // page of its own beside it, written at once.
  const keepConflict = (id: number, text: string) => {
    const memo = get().memos.find((m) => m.id === id);
    if (!memo) return;
    const copy = {
      id: newId(),
      name: conflictPageName(memo.name),
      folderId: memo.folderId,
      order: get().memos.reduce((max, m) => Math.max(max, m.order), 0) + 1,
      content: text,
    };
    set({ memos: [...get().memos, copy], notice: conflictNotice(memo.name), noticePage: copy.id });
    void writePage(copy.id);
    scheduleDocument('memo-index');
  };

  const forgetPage = (id: number) => {
    queue.cancel(pageKey(id));
    known.pageText.delete(id);
  };

  const applyIndexMerge = (merged: IndexMerge) => {
    for (const id of merged.removed) forgetPage(id);
    set(merged.slice);
    // Entries that shared another's id hold its text under an id of their own.
    for (const id of merged.copies.keys()) {
      known.pageText.set(id, '');
      void writePage(id);
    }
    if (merged.copies.size > 0) scheduleDocument('memo-index');
  };

  // A page whose file another program or machine deleted leaves the list,
  // unless it holds typing not saved yet (its next save writes it back). The
  // file is looked for again a moment later: a sync engine replacing a file
  // can leave its name empty for an instant.
  let goneCheck: ReturnType<typeof setTimeout> | null = null;
  const gonePages = (present: ReadonlySet<number>) =>
    get().memos.filter(
      (m) => !present.has(m.id) && known.pageText.get(m.id) === m.content && !queue.isPending(pageKey(m.id)),
    );
  const dropGonePages = (present: ReadonlySet<number>) => {
    if (goneCheck !== null || gonePages(present).length === 0) return;
    goneCheck = setTimeout(async () => {
      let boards: unknown;
      try {
        boards = await commands.loadBoards();
      } catch {
        return;
      } finally {
        goneCheck = null;
      }
      let slice: memoOps.MemoSlice = get();
      for (const memo of gonePages(new Set(storedPages(boards).map((p) => p.id)))) {
        const next = memoOps.removeMemo(slice, memo.id);
        if (!next) continue;
        slice = next;
        forgetPage(memo.id);
      }
      if (slice !== get()) void applyMemos(slice);
    }, GONE_CONFIRM_MS);
  };

  const syncIndex = async () => {
    let answers: [unknown, unknown, commands.IndexCopy[]];
    try {
      answers = await Promise.all([commands.loadMemoIndex(), commands.loadBoards(), commands.loadIndexCopies()]);
    } catch {
      return;
    }
    const [index, boards, indexCopies] = answers;
    const pages = storedPages(boards);
    for (const page of pages) if (page.copyOf !== undefined) known.copies.set(page.id, page.copyOf);
    const keep = (id: number) => id === get().activeMemoId || queue.isPending(pageKey(id));
    const merged = mergeIndex(indexBase(known.indexSeen, get(), index) ?? known.docs.index, get(), index, pages, keep);
    known.docs.index = index;
    seeIndex(known, index);
    if (!merged) return;
    applyIndexMerge(merged);
    for (const page of pages) {
      if (known.pageText.has(page.id)) continue;
      known.pageText.set(page.id, page.content);
      seeText(page.id, page.content, false);
    }
    dropGonePages(new Set(pages.map((p) => p.id)));
    // The index a sync engine kept aside when both machines changed it is
    // one more version to merge; once the merge is written it goes to the trash.
    for (const copy of Array.isArray(indexCopies) ? indexCopies : []) {
      const fromCopy = mergeIndex(indexBase(known.indexSeen, get(), copy.index), get(), copy.index, pages, keep);
      seeIndex(known, copy.index);
      if (fromCopy) applyIndexMerge(fromCopy);
      if (!writable()) continue;
      const trash = () => void commands.trashIndexCopy(copy.name).catch(() => {});
      // A copy that adds nothing to what the file holds goes without a write:
      // every write is one more change for the other machine to take in.
      if (sameEntries(memoOps.buildMemoIndex(get()), index) && !queue.isPending('memo-index')) {
        trash();
        continue;
      }
      queue.cancel('memo-index');
      void writeDocument('memo-index').then((written) => written && trash());
    }
    pruneNotice();
    applyCopies();
  };

  // Conflict copies that can be merged into their page now are, and the
  // page is written; a copy with nothing of its own left goes to the trash.
  const applyCopies = () => {
    const result = mergeCopies(get().memos, known.copies, known.settledCopies, (id) => known.pageHistory.get(id) ?? []);
    for (const id of result.settled) known.settledCopies.add(id);
    for (const [id, text] of result.pages) {
      setPageText(id, text);
      if (writable()) queue.schedule(pageKey(id), PAGE_DELAY_MS, () => writePage(id));
    }
    if (!writable()) return;
    for (const id of result.absorbed) {
      const pageId = known.copies.get(id)!;
      // The merged page reaches its file before the copy leaves.
      const pageSaved = result.pages.has(pageId) ? (queue.cancel(pageKey(pageId)), writePage(pageId)) : Promise.resolve(true);
      void Promise.resolve(pageSaved).then((saved) => {
        if (!saved || !get().memos.some((m) => m.id === id)) return;
        const next = memoOps.removeMemo(get(), id);
        if (!next) return;
        forgetPage(id);
        known.copies.delete(id);
        void applyMemos(next);
        void report(commands.trashBoard(id));
      });
    }
  };

  const syncSessions = async () => {
    let disk: unknown;
    try {
      disk = await commands.loadAiSessions();
    } catch {
      return;
    }
    const listOf = (value: unknown) =>
      (Array.isArray(value) ? value : []).filter((s): s is AiSession => s !== null && typeof s === 'object' && typeof s.id === 'number');
    const merged = mergeList(listOf(known.docs.sessions), get().aiSessions, listOf(disk), (s) => s, () => false, (s) => s);
    if (merged.length > 0) set({ aiSessions: merged });
    known.docs.sessions = disk;
  };

  const syncConfig = async () => {
    let disk: unknown;
    try {
      disk = await commands.loadConfig();
    } catch (thrown) {
      if (!readable('config')) setFault('config', readFault('config', thrown));
      return;
    }
    if (readable('config')) {
      set({ config: readConfig(mergeConfig(known.docs.config, get().config, disk)) });
    } else {
      // Nothing could change here while the file was unreadable: take it whole.
      const config = readConfig(disk);
      set({ config, mode: config.mode });
      setFault('config', null);
    }
    known.docs.config = disk;
  };

  // Text a quit could not save (flushPendingSaves) comes back as pages of
  // its own beside the page it was typed in; its recovery file goes once
  // the page is written.
  const restoreRecovered = async () => {
    let recovered: Array<commands.RecoveredPage | commands.RecoveredTasks>;
    try {
      recovered = await commands.loadRecovery();
    } catch {
      return;
    }
    const names: string[] = [];
    let tasksBack = false;
    for (const entry of Array.isArray(recovered) ? recovered : []) {
      if ('tasks' in entry) {
        tasksBack = restoreTasks(entry) || tasksBack;
        continue;
      }
      if (known.pageText.get(entry.id) === entry.content) {
        void commands.discardRecovery(entry.file).catch(() => {});
        continue;
      }
      const from = get().memos.find((m) => m.id === entry.id);
      const folderId = from?.folderId ?? get().activeFolderId;
      const added = memoOps.addMemo(get(), newId(), folderId);
      if (!added) continue;
      const id = added.activeMemoId;
      const name = `${from?.name ?? 'メモ'} (復元)`;
      set({ ...added, memos: added.memos.map((m) => (m.id === id ? { ...m, name, content: entry.content } : m)) });
      names.push(name);
      known.pageText.set(id, '');
      void writePage(id)?.then((saved) => {
        if (saved) void commands.discardRecovery(entry.file).catch(() => {});
      });
    }
    if (names.length > 0) scheduleDocument('memo-index');
    const notices = [names.length > 0 ? `${RECOVERED_NOTICE}: ${names.join('、')}` : '', tasksBack ? RECOVERED_TASKS_NOTICE : ''];
    const notice = notices.filter(Boolean).join('。');
    if (notice) set({ notice, noticePage: null });
  };

  // The task list kept at quit, merged with what the file holds now as the
  // window that kept it would have merged it; answers whether it changed anything.
  const restoreTasks = (entry: commands.RecoveredTasks): boolean => {
    const kept = readTaskList(entry.tasks);
    // Unreadable now: the recovery file waits for a start that can read tasks.yaml.
    if (!kept || !readable('tasks') || !writable()) return false;
    const base = readTaskList(entry.base)?.tasks ?? [];
    const merged = taskOps.mergeFromDisk(get().tasks, kept.tasks, base, Date.now());
    if (JSON.stringify(merged) === JSON.stringify(get().tasks)) {
      void commands.discardRecovery(entry.file).catch(() => {});
      return false;
    }
    set({ tasks: merged });
    queue.cancel('tasks');
    void writeDocument('tasks').then((saved) => {
      if (saved) void commands.discardRecovery(entry.file).catch(() => {});
    });
    return true;
  };

  const app: AppStore = {
    ...store,

    async init() {
      set({ loadError: null });
      // The pages and the data folder are needed to show anything; each YAML
      // document can fail on its own and leaves the others usable.
      const settled = await Promise.allSettled([
        commands.loadBoards(),
        commands.getDataDir(),
        commands.loadTasks(),
        commands.loadConfig(),
        commands.loadAiSessions(),
        commands.loadMemoIndex(),
      ]);
      const fatal = settled.slice(0, 2).find((s) => s.status === 'rejected');
      if (fatal) {
        set({ loaded: false, loadError: loadFailedText(fatal.reason) });
        return;
      }
      const readFaults: Partial<Record<DocumentKind, ReadFault>> = {};
      const kinds: DocumentKind[] = ['tasks', 'config', 'sessions', 'index'];
      const [boards, dataDir, tasks, config, sessions, index] = settled.map((s, i) => {
        if (s.status === 'fulfilled') return s.value;
        readFaults[kinds[i - 2]] = readFault(kinds[i - 2], s.reason);
        return undefined;
      });
      const result = buildStartupState({ boards, tasks, config, sessions, index, dataDir }, get(), Date.now());
      if (result.tasksFault) readFaults.tasks = result.tasksFault;
      known.pageText = result.pages;
      known.taskOriginals = result.taskOriginals;
      known.taskKept = result.taskKept;
      for (const [id, text] of result.pages) seeText(id, text, false);
      // Copies already there at start were seen before, or are left to the user.
      for (const page of storedPages(boards)) if (page.copyOf !== undefined) known.settledCopies.add(page.id);
      knowTasks(known, result.state.tasks);
      Object.assign(known.docs, { tasks, config, index, sessions });
      seeIndex(known, index);
      // The tasks view tells of its own file; the others go to the banner.
      const other = (['config', 'index', 'sessions'] as const).map((k) => readFaults[k]).find(Boolean);
      set({ ...result.state, readFaults, loaded: true, storageError: other ? faultText(other) : null });
      // An index entry that shared another's id gets that text in a file of its own.
      for (const id of result.pageCopies.keys()) {
        known.pageText.set(id, '');
        void writePage(id);
      }
      if (result.rebuiltIndex) scheduleDocument('memo-index');
      if (result.repairedTasks) scheduleDocument('tasks');
      await restoreRecovered();
    },

    clearStorageError: () => set({ storageError: null }),

    setMode(mode) {
      set({ mode });
      app.setConfig({ mode });
    },

    setConfig(partial) {
      set({ config: { ...get().config, ...partial } });
      scheduleDocument('config');
    },

    setAiDraft: (aiDraft) => set({ aiDraft }),
    setReveal: (reveal) => set({ reveal }),

    setMemoContent(text) {
      const id = get().activeMemoId;
      if (!get().memos.some((m) => m.id === id) || !pageWritable(id)) return;
      setPageText(id, text);
      if (writable()) queue.schedule(pageKey(id), PAGE_DELAY_MS, () => writePage(id));
    },

    saveMemoNow: () => writePage(get().activeMemoId) ?? Promise.resolve(false),

    switchMemo: (id) => void applyMemos(memoOps.switchMemo(get(), id)),
    nextMemo: (step) => void applyMemos(memoOps.nextMemo(get(), step)),

    addMemo(folderId) {
      if (applyMemos(memoOps.addMemo(get(), newId(), folderId)))
        void writePage(get().activeMemoId);
    },

    removeMemo(id) {
      if (!applyMemos(memoOps.removeMemo(get(), id))) return;
      // Another entry that still shows this file keeps it.
      if (get().memos.some((m) => m.id === id)) return;
      // A pending write of the page would bring the deleted file back.
      forgetPage(id);
      if (!writable()) return;
      void report(commands.deleteBoard(id));
      void report(commands.deleteMemoPhotos(id));
    },

    renameMemo: (id, name) => void applyMemos(memoOps.renameMemo(get(), id, name)),
    addFolder: (name) => void applyMemos(memoOps.addFolder(get(), newId(), name)),
    renameFolder: (id, name) => void applyMemos(memoOps.renameFolder(get(), id, name)),
    removeFolder: (id) => void applyMemos(memoOps.removeFolder(get(), id)),
    switchFolder: (id) => void applyMemos(memoOps.switchFolder(get(), id)),

    addTask: (title, due, options) => applyTasks(taskOps.addTask(get().tasks, crypto.randomUUID(), title, due, options)),
    toggleTask: (id) => afterRules(get().tasks, id, () => applyTasks(tickTask(get().tasks, id, new Date()))),
    updateTask: (id, partial) => applyTasks(taskOps.updateTask(get().tasks, id, partial)),
    reorderTasks: (fromId, toId) => applyTasks(taskOps.reorderTasks(get().tasks, fromId, toId)),

    removeTask(id) {
      const task = get().tasks.find((t) => t.id === id);
      if (task) applyTasks(get().tasks.filter((t) => t !== task), { lastDeleted: { task } });
    },

    undoDelete() {
      const last = get().lastDeleted;
      if (last) applyTasks([...get().tasks, last.task], { lastDeleted: null });
    },

    switchAiSession(id) {
      set({ activeAiSession: id });
      app.setConfig({ activeAiSession: id });
    },

    addAiSession() {
      const added = sessionOps.addAiSession(get().aiSessions);
      if (!added) return;
      applySessions(added.sessions);
      app.switchAiSession(added.id);
    },

    removeAiSession(id) {
      const removed = sessionOps.removeAiSession(get().aiSessions, id, get().activeAiSession);
      if (!removed) return;
      applySessions(removed.sessions);
      if (removed.switchTo !== null) app.switchAiSession(removed.switchTo);
    },

    updateAiSession(id, partial) {
      const sessions = sessionOps.updateAiSession(get().aiSessions, id, partial);
      if (sessions) applySessions(sessions);
    },

    async syncTasksFromDisk() {
      let answer: unknown;
      try {
        answer = await commands.loadTasks();
      } catch (thrown) {
        setFault('tasks', readFault('tasks', thrown));
        return;
      }
      const read = readTaskList(answer);
      if (!read) {
        setFault('tasks', notListFault('tasks'));
        return;
      }
      known.taskKept = read.kept;
      if (readable('tasks')) {
        const base = taskBase(known.taskLists, get().tasks, read.tasks) ?? [];
        const tasks = taskOps.mergeFromDisk(read.tasks, get().tasks, base, Date.now());
        set({ tasks });
        for (const [id, replaced] of read.originals) known.taskOriginals.set(id, replaced);
        // A change made here that the file lacks (it came from another
        // machine's list, made at the same time) has to reach the file.
        if (holdsChangesHere(tasks, read.tasks, base)) scheduleDocument('tasks');
      } else {
        // Nothing could change here while the file was unreadable: take it whole.
        set({ tasks: purgeCompleted(read.tasks, Date.now()) });
        known.taskOriginals = read.originals;
        setFault('tasks', null);
      }
      knowTasks(known, read.tasks);
      known.docs.tasks = answer;
      if (read.repaired) scheduleDocument('tasks');
    },

    async syncMemoFromDisk(id) {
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
        if (known.pageText.get(id) !== memo.content || queue.isPending(pageKey(id))) known.pageText.delete(id);
        else dropGonePages(new Set(storedPages(pages).map((p) => p.id)));
        return;
      }
      if (page.notUtf8 === true || !pageWritable(id)) {
        // Still not UTF-8, or made UTF-8 by hand since: either way the file has the say.
        const { [id]: _was, ...others } = get().unreadablePages;
        set({ unreadablePages: page.notUtf8 === true ? { ...others, [id]: { shiftJis: page.shiftJis ?? null } } : others });
        if (page.notUtf8 === true) return;
      }
      const base = known.pageText.get(id) ?? '';
      known.pageText.set(id, page.content);
      seeText(id, page.content, false);
      // Lines appended to the known text (the quick window's way) follow the
      // shown text; any other change is merged by lines.
      const lines = appendedLines(base, page.content);
      const outcome =
        lines !== null && memo.content !== base
          ? { content: appendLine(memo.content, lines), conflict: null }
          : pageFromDisk(base, memo.content, page.content);
      setPageText(id, outcome.content);
      if (outcome.conflict !== null) keepConflict(id, outcome.conflict);
      if (outcome.content !== page.content && !queue.isPending(pageKey(id)))
        queue.schedule(pageKey(id), PAGE_DELAY_MS, () => writePage(id));
      applyCopies();
    },

    async convertPage(id) {
      let text: string;
      try {
        text = await commands.convertPageEncoding(id);
      } catch (thrown) {
        set({ storageError: `変換できませんでした: ${failureText(thrown)}` });
        return;
      }
      const { [id]: _converted, ...others } = get().unreadablePages;
      known.pageText.set(id, text);
      seeText(id, text, true);
      set({ unreadablePages: others });
      setPageText(id, text);
    },

    async syncFromDisk(change) {
      // Something moved in the data folder: space may have been freed, or the folder made writable again.
      retry.retryNow();
      if (change.kind === 'tasks') await app.syncTasksFromDisk();
      else if (change.kind === 'config') await syncConfig();
      else if (change.kind === 'index') await syncIndex();
      else if (change.kind === 'page' && change.id !== undefined) {
        if (get().memos.some((m) => m.id === change.id)) await app.syncMemoFromDisk(change.id);
        else await syncIndex();
      }
    },

    clearNotice: () => set({ notice: null, noticePage: null }),

    async flushPendingSaves() {
      await queue.flushAll();
      // Text and tasks that still cannot reach their file are kept outside the data folder.
      const unsaved = retry
        .failing()
        .map((key) => get().memos.find((m) => pageKey(m.id) === key))
        .filter((m): m is NonNullable<typeof m> => m !== undefined && m.content !== known.pageText.get(m.id));
      const keeps: Array<Promise<unknown>> = unsaved.map((m) => commands.saveRecovery(m.id, m.content));
      if (retry.failing().includes('tasks'))
        keeps.push(commands.saveTaskRecovery(storedTaskList(get().tasks, known.taskOriginals, known.taskKept), known.docs.tasks ?? []));
      await Promise.allSettled(keeps);
    },
  };
  return app;
}
