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
import { failureText, loadFailedText, saveFailedText } from './failure-text';
import { freshId } from './fresh-id';
import { mergeIndex } from './index-merge';
import * as memoOps from './memo-ops';
import { appendLine, appendedLines } from './page-append';
import { storedPages } from './page-adoption';
import { pageFromDisk } from './page-from-disk';
import { remember, type SeenText } from './page-history';
import { purgeCompleted } from './purge';
import { faultText, readFault, notListFault, type DocumentKind, type ReadFault } from './read-fault';
import { readConfig, readTaskList, storedTaskList, type Originals } from './read-records';
import { initialState, type AiSession, type AppState, type Config, type Mode, type RevealRequest, type Task } from './records';
import { createSaveQueue } from './save-queue';
import * as sessionOps from './session-ops';
import { buildStartupState } from './startup-load';
import { holdsChangesHere, rememberList, taskBase } from './task-base';
import * as taskOps from './task-ops';
import { afterRules, tickTask } from './task-repeat';

/** A page is written this long after its last change, every other document after DOCUMENT_DELAY_MS. */
export const PAGE_DELAY_MS = 500;
export const DOCUMENT_DELAY_MS = 300;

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
  /** Writes every pending save now (the program is quitting); resolves when all have answered. */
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
  // What each page file holds as far as this window knows: read at start,
  // written by this store, or taken from disk by a synchronisation.
  let diskText = new Map<number, string>();
  // The task lists this window has read or written, newest last; a
  // synchronisation merges against one of them (task-base.ts), so unsaved
  // changes survive.
  let taskLists: Task[][] = [];
  const knowTasks = (list: Task[]) => void (taskLists = rememberList(taskLists, list));
  // The documents as the files hold them as far as this window knows, sent
  // with every save so that the back end refuses to write over a change
  // this window has not merged yet.
  const diskDocs: { tasks: unknown; config: unknown; index: unknown } = { tasks: undefined, config: undefined, index: undefined };
  // Per page, the versions seen; and the sync engine's conflict copies (copy
  // id → page id), with those already merged or present at start.
  const history = new Map<number, SeenText[]>();
  const seeText = (id: number, text: string, own: boolean) => history.set(id, remember(history.get(id) ?? [], text, own));
  const copies = new Map<number, number>();
  const settledCopies = new Set<number>();
  // The stored values replaced when tasks were read, written back while unchanged.
  let taskOriginals = new Map<string, Originals>();

  /** Shows the outcome of a write in `storageError`; resolves whether it succeeded. */
  const report = (write: Promise<unknown>): Promise<boolean> =>
    write.then(
      () => (set({ storageError: null }), true),
      (thrown) => (set({ storageError: saveFailedText(thrown) }), false),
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
      await commands.saveBoard(id, content, diskText.get(id));
      diskText.set(id, content);
      seeText(id, content, true);
    };
    return report(checkedSave(save, () => app.syncMemoFromDisk(id)));
  };

  const documentWrites: Record<DocumentKey, () => Promise<unknown>> = {
    'memo-index': () =>
      report(
        checkedSave(async () => {
          const index = memoOps.buildMemoIndex(get());
          await commands.saveMemoIndex(index, diskDocs.index);
          diskDocs.index = index;
        }, syncIndex),
      ),
    tasks: () =>
      report(
        checkedSave(async () => {
          const tasks = get().tasks;
          const stored = storedTaskList(tasks, taskOriginals);
          await commands.saveTasks(stored, diskDocs.tasks);
          knowTasks(tasks);
          diskDocs.tasks = stored;
        }, () => app.syncTasksFromDisk()),
      ),
    config: () =>
      report(
        checkedSave(async () => {
          const config = get().config;
          await commands.saveConfig(config, diskDocs.config);
          diskDocs.config = config;
        }, syncConfig),
      ),
    'ai-sessions': () => report(commands.saveAiSessions(get().aiSessions)),
  };

  const scheduleDocument = (key: DocumentKey) => {
    const kind = KEY_KIND[key];
    if (!writable() || !readable(kind)) return;
    // The file may have become unreadable while the write waited.
    queue.schedule(key, DOCUMENT_DELAY_MS, () => (readable(kind) ? documentWrites[key]() : undefined));
  };

  const applyMemos = (next: memoOps.MemoSlice | null): boolean => {
    if (!next) return false;
    set(next);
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
    set({ memos: [...get().memos, copy], notice: conflictNotice(memo.name) });
    void writePage(copy.id);
    scheduleDocument('memo-index');
  };

  const syncIndex = async () => {
    let answers: [unknown, unknown];
    try {
      answers = await Promise.all([commands.loadMemoIndex(), commands.loadBoards()]);
    } catch {
      return;
    }
    const [index, boards] = answers;
    const pages = storedPages(boards);
    for (const page of pages) if (page.copyOf !== undefined) copies.set(page.id, page.copyOf);
    const keep = (id: number) => id === get().activeMemoId || queue.isPending(pageKey(id));
    const merged = mergeIndex(diskDocs.index, get(), index, pages, keep);
    diskDocs.index = index;
    if (!merged) return;
    for (const id of merged.removed) {
      queue.cancel(pageKey(id));
      diskText.delete(id);
    }
    for (const page of pages) {
      if (diskText.has(page.id)) continue;
      diskText.set(page.id, page.content);
      seeText(page.id, page.content, false);
    }
    set(merged.slice);
    applyCopies();
  };

  // Conflict copies that can be merged into their page now are, and the page is written.
  const applyCopies = () => {
    const result = mergeCopies(get().memos, copies, settledCopies, (id) => history.get(id) ?? []);
    for (const id of result.settled) settledCopies.add(id);
    for (const [id, text] of result.pages) {
      setPageText(id, text);
      if (writable()) queue.schedule(pageKey(id), PAGE_DELAY_MS, () => writePage(id));
    }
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
      set({ config: readConfig(mergeConfig(diskDocs.config, get().config, disk)) });
    } else {
      // Nothing could change here while the file was unreadable: take it whole.
      const config = readConfig(disk);
      set({ config, mode: config.mode });
      setFault('config', null);
    }
    diskDocs.config = disk;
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
      diskText = result.pages;
      taskOriginals = result.taskOriginals;
      for (const [id, text] of result.pages) seeText(id, text, false);
      // Copies already there at start were seen before, or are left to the user.
      for (const page of storedPages(boards)) if (page.copyOf !== undefined) settledCopies.add(page.id);
      knowTasks(result.state.tasks);
      Object.assign(diskDocs, { tasks, config, index });
      // The tasks view tells of its own file; the others go to the banner.
      const other = (['config', 'index', 'sessions'] as const).map((k) => readFaults[k]).find(Boolean);
      set({ ...result.state, readFaults, loaded: true, storageError: other ? faultText(other) : null });
      if (result.rebuiltIndex) scheduleDocument('memo-index');
      if (result.repairedTasks) scheduleDocument('tasks');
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
      // A pending write of the page would bring the deleted file back.
      queue.cancel(pageKey(id));
      diskText.delete(id);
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
      if (readable('tasks')) {
        const base = taskBase(taskLists, get().tasks, read.tasks) ?? [];
        const tasks = taskOps.mergeFromDisk(read.tasks, get().tasks, base, Date.now());
        set({ tasks });
        for (const [id, replaced] of read.originals) taskOriginals.set(id, replaced);
        // A change made here that the file lacks (it came from another
        // machine's list, made at the same time) has to reach the file.
        if (holdsChangesHere(tasks, read.tasks, base)) scheduleDocument('tasks');
      } else {
        // Nothing could change here while the file was unreadable: take it whole.
        set({ tasks: purgeCompleted(read.tasks, Date.now()) });
        taskOriginals = read.originals;
        setFault('tasks', null);
      }
      knowTasks(read.tasks);
      diskDocs.tasks = answer;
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
        // The file went: the text stays in the editor, and its next save writes it back.
        diskText.delete(id);
        return;
      }
      if (page.notUtf8 === true || !pageWritable(id)) {
        // Still not UTF-8, or made UTF-8 by hand since: either way the file has the say.
        const { [id]: _was, ...others } = get().unreadablePages;
        set({ unreadablePages: page.notUtf8 === true ? { ...others, [id]: { shiftJis: page.shiftJis ?? null } } : others });
        if (page.notUtf8 === true) return;
      }
      const base = diskText.get(id) ?? '';
      diskText.set(id, page.content);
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
      diskText.set(id, text);
      seeText(id, text, true);
      set({ unreadablePages: others });
      setPageText(id, text);
    },

    async syncFromDisk(change) {
      if (change.kind === 'tasks') await app.syncTasksFromDisk();
      else if (change.kind === 'config') await syncConfig();
      else if (change.kind === 'index') await syncIndex();
      else if (change.kind === 'page' && change.id !== undefined) {
        if (get().memos.some((m) => m.id === change.id)) await app.syncMemoFromDisk(change.id);
        else await syncIndex();
      }
    },

    clearNotice: () => set({ notice: null }),

    flushPendingSaves: () => queue.flushAll(),
  };
  return app;
}
