// The document's state store: all of the user's working data, the operations
// the views call, the start-up load and the delayed writes back to the files.
// Changes made to the files elsewhere are brought in by disk-sync.ts.
//
// Operations apply at once and in call order; writes run in the background
// and report through `storageError`. Only `init`, the two synchronisations and
// `flushPendingSaves` can be awaited.
import * as commands from '../bridge/commands';
import type { DataChange } from '../bridge/events';
import { checkedSave } from './checked-save';
import { createStore, type Store } from './create-store';
import {
  createDiskKnowledge,
  forgetPage,
  knowPage,
  knowTasks,
  pageKey,
  seeIndex,
  seeText,
  syncConfig as syncConfigFrom,
  syncIndex as syncIndexFrom,
  syncPage,
  syncSessions as syncSessionsFrom,
  syncTasks,
  type SyncContext,
} from './disk-sync';
import { failureText, loadFailedText, saveFailedText } from './failure-text';
import { freshId } from './fresh-id';
import * as memoOps from './memo-ops';
import { storedPages } from './page-adoption';
import { faultText, readFault, type DocumentKind, type ReadFault } from './read-fault';
import { readTaskList, storedTaskList } from './read-records';
import { initialState, type AiSession, type AppState, type Config, type Mode, type RevealRequest, type Task } from './records';
import { createSaveQueue, type Write } from './save-queue';
import { createSaveRetry } from './save-retry';
import { sameValue } from './same-value';
import * as sessionOps from './session-ops';
import { buildStartupState } from './startup-load';
import * as taskOps from './task-ops';
import { afterRules, tickTask } from './task-repeat';

/** A page is written this long after its last change, every other document after DOCUMENT_DELAY_MS. */
export const PAGE_DELAY_MS = 500;
export const DOCUMENT_DELAY_MS = 300;
export { GONE_CONFIRM_MS } from './disk-sync';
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

export function createAppStore(): AppStore {
  const store = createStore<AppState>(initialState());
  const { get, set } = store;
  const queue = createSaveQueue();
  const retry = createSaveRetry(queue);
  // What the files hold as far as this window knows (disk-sync.ts).
  const known = createDiskKnowledge();

  /**
   * Shows the outcome of a write in `storageError`; resolves whether it
   * succeeded. A failed write under `key` is tried again by `again`
   * (save-retry.ts) until it succeeds.
   */
  const showOutcome = (write: Promise<unknown>, key?: string, again?: Write): Promise<boolean> =>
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
  const loaded = () => get().loaded;
  // A file that could not be read is left as it is until it reads again.
  const noReadFault = (kind: DocumentKind) => get().readFaults[kind] === undefined;
  const setFault = (kind: DocumentKind, fault: ReadFault | null) => {
    const { [kind]: _old, ...others } = get().readFaults;
    set({ readFaults: fault ? { ...others, [kind]: fault } : others });
  };

  // A page whose file is not UTF-8 is shown read-only: writing it would replace what it holds.
  const pageWritable = (id: number) => get().unreadablePages[id] === undefined;

  const writePage = (id: number): Promise<boolean> | undefined => {
    if (!get().memos.some((m) => m.id === id) || !loaded() || !pageWritable(id)) return undefined;
    const save = async () => {
      const memo = get().memos.find((m) => m.id === id);
      if (!memo) return;
      const content = memo.content;
      // A page whose file this window has not read (new here, learnt from
      // the index before its file arrived, or its file gone) expects no file:
      // a file that turned up meanwhile is read and merged, never written over.
      const hash = await commands.saveBoard(id, content, known.pageHash.get(id) ?? commands.NO_FILE_HASH);
      knowPage(known, id, content, hash);
      seeText(known, id, content, true);
    };
    return showOutcome(checkedSave(save, () => app.syncMemoFromDisk(id)), pageKey(id), () => writePage(id));
  };

  const documentSaves: Record<DocumentKind, () => Promise<void>> = {
    index: () =>
      checkedSave(async () => {
        const index = memoOps.buildMemoIndex(get());
        known.docHash.index = await commands.saveMemoIndex(index, known.docHash.index);
        known.docs.index = index;
        seeIndex(known, index);
      }, syncIndex),
    tasks: () =>
      checkedSave(async () => {
        const tasks = get().tasks;
        const stored = storedTaskList(tasks, known.taskOriginals, known.taskKept);
        known.docHash.tasks = await commands.saveTasks(stored, known.docHash.tasks);
        knowTasks(known, tasks);
        known.docs.tasks = stored;
      }, () => app.syncTasksFromDisk()),
    config: () =>
      checkedSave(async () => {
        const config = get().config;
        known.docHash.config = await commands.saveConfig(config, known.docHash.config);
        known.docs.config = config;
      }, syncConfig),
    sessions: () =>
      checkedSave(async () => {
        const sessions = get().aiSessions;
        known.docHash.sessions = await commands.saveAiSessions(sessions, known.docHash.sessions);
        known.docs.sessions = sessions;
      }, syncSessions),
  };
  const writeDocument = (key: DocumentKind): Promise<boolean> =>
    showOutcome(documentSaves[key](), key, () => (noReadFault(key) ? writeDocument(key) : undefined));

  const scheduleDocument = (kind: DocumentKind) => {
    if (!loaded() || !noReadFault(kind)) return;
    // The file may have become unreadable while the write waited.
    queue.schedule(kind, DOCUMENT_DELAY_MS, () => (noReadFault(kind) ? writeDocument(kind) : undefined));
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
    scheduleDocument('index');
    return true;
  };

  const applyTasks = (tasks: Task[] | null, extra: Partial<AppState> = {}) => {
    if (!tasks || !noReadFault('tasks')) return;
    set({ ...extra, tasks });
    scheduleDocument('tasks');
  };

  const applySessions = (aiSessions: AiSession[]) => {
    set({ aiSessions });
    scheduleDocument('sessions');
  };

  // A new page or folder id (fresh-id.ts), taken by no page and no folder.
  const newId = () => freshId([...get().memos, ...get().folders]);

  const setPageText = (id: number, content: string) =>
    set({ memos: get().memos.map((m) => (m.id === id ? { ...m, content } : m)) });

  const sync: SyncContext = {
    get,
    set,
    known,
    queue,
    loaded,
    noReadFault,
    setFault,
    writePage,
    schedulePage: (id) => queue.schedule(pageKey(id), PAGE_DELAY_MS, () => writePage(id)),
    writeDocument,
    scheduleDocument,
    applyMemos,
    pruneNotice,
    newId,
    showOutcome: (write) => showOutcome(write),
  };
  const syncIndex = () => syncIndexFrom(sync);
  const syncConfig = () => syncConfigFrom(sync);
  const syncSessions = () => syncSessionsFrom(sync);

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
      knowPage(known, id, '', undefined);
      void writePage(id)?.then((saved) => {
        if (saved) void commands.discardRecovery(entry.file).catch(() => {});
      });
    }
    if (names.length > 0) scheduleDocument('index');
    const notices = [names.length > 0 ? `${RECOVERED_NOTICE}: ${names.join('、')}` : '', tasksBack ? RECOVERED_TASKS_NOTICE : ''];
    const notice = notices.filter(Boolean).join('。');
    if (notice) set({ notice, noticePage: null });
  };

  // The task list kept at quit, merged with what the file holds now as the
  // window that kept it would have merged it; answers whether it changed anything.
  const restoreTasks = (entry: commands.RecoveredTasks): boolean => {
    const kept = readTaskList(entry.tasks);
    // Unreadable now: the recovery file waits for a start that can read tasks.yaml.
    if (!kept || !noReadFault('tasks') || !loaded()) return false;
    const base = readTaskList(entry.base)?.tasks ?? [];
    const merged = taskOps.mergeFromDisk(get().tasks, kept.tasks, base, Date.now());
    if (sameValue(merged, get().tasks)) {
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
      const [boards, dataDir, ...documents] = settled.map((s, i) => {
        if (s.status === 'fulfilled') return s.value;
        readFaults[kinds[i - 2]] = readFault(kinds[i - 2], s.reason);
        return undefined;
      });
      // A document that could not be read has no hash: nothing is written to it until it reads.
      const [tasks, config, sessions, index] = documents.map((d) => (d as commands.Hashed | undefined)?.value);
      documents.forEach((d, i) => {
        const hash = (d as commands.Hashed | undefined)?.hash;
        if (hash !== undefined) known.docHash[kinds[i]] = hash;
      });
      const result = buildStartupState({ boards, tasks, config, sessions, index, dataDir }, get(), Date.now());
      if (result.tasksFault) readFaults.tasks = result.tasksFault;
      known.pageText.clear();
      known.pageHash.clear();
      const hashes = new Map(storedPages(boards).map((p) => [p.id, p.hash]));
      for (const [id, text] of result.pages) knowPage(known, id, text, hashes.get(id));
      known.taskOriginals = result.taskOriginals;
      known.taskKept = result.taskKept;
      for (const [id, text] of result.pages) seeText(known, id, text, false);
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
        knowPage(known, id, '', undefined);
        void writePage(id);
      }
      if (result.rebuiltIndex) scheduleDocument('index');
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
      if (loaded()) queue.schedule(pageKey(id), PAGE_DELAY_MS, () => writePage(id));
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
      forgetPage(sync, id);
      if (!loaded()) return;
      void showOutcome(commands.deleteBoard(id));
      void showOutcome(commands.deleteMemoPhotos(id));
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

    syncTasksFromDisk: () => syncTasks(sync),
    syncMemoFromDisk: (id) => syncPage(sync, id),

    async convertPage(id) {
      let text: string;
      let hash: string;
      try {
        ({ text, hash } = await commands.convertPageEncoding(id));
      } catch (thrown) {
        set({ storageError: `変換できませんでした: ${failureText(thrown)}` });
        return;
      }
      const { [id]: _converted, ...others } = get().unreadablePages;
      knowPage(known, id, text, hash);
      seeText(known, id, text, true);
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
