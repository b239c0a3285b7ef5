// The document's state store: all of the user's working data, the operations
// the views call, the start-up load, the delayed writes back to the files and
// the synchronisation with what the quick input window wrote.
//
// Operations apply at once and in call order; writes run in the background
// and report through `storageError`. Only `init`, the two synchronisations and
// `flushPendingSaves` can be awaited.
import * as commands from '../bridge/commands';
import { createStore, type Store } from './create-store';
import { loadFailedText, saveFailedText } from './failure-text';
import * as memoOps from './memo-ops';
import { appendLine, appendedLines } from './page-append';
import { initialState, type AiSession, type AppState, type Config, type Mode, type Task } from './records';
import { createSaveQueue } from './save-queue';
import * as sessionOps from './session-ops';
import { buildStartupState } from './startup-load';
import * as taskOps from './task-ops';

/** A page is written this long after its last change, every other document after DOCUMENT_DELAY_MS. */
export const PAGE_DELAY_MS = 500;
export const DOCUMENT_DELAY_MS = 300;

export interface AppStore extends Store<AppState> {
  init(): Promise<void>;
  clearStorageError(): void;
  setMode(mode: Mode): void;
  setConfig(partial: Partial<Config>): void;
  setAiDraft(text: string | null): void;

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

  syncTasksFromDisk(): Promise<void>;
  syncMemoFromDisk(id: number): Promise<void>;
  /** Writes every pending save now (the program is quitting); resolves when all have answered. */
  flushPendingSaves(): Promise<void>;
}

type DocumentKey = 'memo-index' | 'tasks' | 'config' | 'ai-sessions';

const pageKey = (id: number) => `board-${id}`;

export function createAppStore(): AppStore {
  const store = createStore<AppState>(initialState());
  const { get, set } = store;
  const queue = createSaveQueue();
  // What each page file holds as far as this window knows: read at start,
  // written by this store, or taken from disk by a synchronisation.
  let diskText = new Map<number, string>();
  // The task list the file holds as far as this window knows, on the same
  // terms; a synchronisation merges against it so unsaved changes survive.
  let diskTasks: Task[] = [];

  /** Shows the outcome of a write in `storageError`; resolves whether it succeeded. */
  const report = (write: Promise<unknown>): Promise<boolean> =>
    write.then(
      () => (set({ storageError: null }), true),
      (thrown) => (set({ storageError: saveFailedText(thrown) }), false),
    );

  // Nothing is written before the stored documents were read, so a failed or
  // unfinished start can never overwrite them.
  const writable = () => get().loaded;

  const writePage = (id: number): Promise<boolean> | undefined => {
    const memo = get().memos.find((m) => m.id === id);
    if (!memo || !writable()) return undefined;
    const content = memo.content;
    return report(commands.saveBoard(id, content).then(() => void diskText.set(id, content)));
  };

  const documentWrites: Record<DocumentKey, () => Promise<unknown>> = {
    'memo-index': () => report(commands.saveMemoIndex(memoOps.buildMemoIndex(get()))),
    tasks: () => {
      const tasks = get().tasks;
      return report(commands.saveTasks(tasks).then(() => void (diskTasks = tasks)));
    },
    config: () => report(commands.saveConfig(get().config)),
    'ai-sessions': () => report(commands.saveAiSessions(get().aiSessions)),
  };

  const scheduleDocument = (key: DocumentKey) => {
    if (writable()) queue.schedule(key, DOCUMENT_DELAY_MS, documentWrites[key]);
  };

  const applyMemos = (next: memoOps.MemoSlice | null): boolean => {
    if (!next) return false;
    set(next);
    scheduleDocument('memo-index');
    return true;
  };

  const applyTasks = (tasks: Task[] | null, extra: Partial<AppState> = {}) => {
    if (!tasks) return;
    set({ ...extra, tasks });
    scheduleDocument('tasks');
  };

  const applySessions = (aiSessions: AiSession[]) => {
    set({ aiSessions });
    scheduleDocument('ai-sessions');
  };

  const setPageText = (id: number, content: string) =>
    set({ memos: get().memos.map((m) => (m.id === id ? { ...m, content } : m)) });

  const app: AppStore = {
    ...store,

    async init() {
      set({ loadError: null });
      let answers: unknown[];
      try {
        answers = await Promise.all([
          commands.loadBoards(),
          commands.loadTasks(),
          commands.loadConfig(),
          commands.loadAiSessions(),
          commands.loadMemoIndex(),
          commands.getDataDir(),
        ]);
      } catch (thrown) {
        set({ loaded: false, loadError: loadFailedText(thrown) });
        return;
      }
      const [boards, tasks, config, sessions, index, dataDir] = answers;
      const result = buildStartupState({ boards, tasks, config, sessions, index, dataDir }, get(), Date.now());
      diskText = result.pages;
      diskTasks = Array.isArray(tasks) ? (tasks as Task[]) : [];
      set({ ...result.state, loaded: true });
      if (result.rebuiltIndex) scheduleDocument('memo-index');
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

    setMemoContent(text) {
      const id = get().activeMemoId;
      if (!get().memos.some((m) => m.id === id)) return;
      setPageText(id, text);
      if (writable()) queue.schedule(pageKey(id), PAGE_DELAY_MS, () => writePage(id));
    },

    saveMemoNow: () => writePage(get().activeMemoId) ?? Promise.resolve(false),

    switchMemo: (id) => void applyMemos(memoOps.switchMemo(get(), id)),
    nextMemo: (step) => void applyMemos(memoOps.nextMemo(get(), step)),

    addMemo(folderId) {
      if (applyMemos(memoOps.addMemo(get(), folderId))) void writePage(get().activeMemoId);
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
    addFolder: (name) => void applyMemos(memoOps.addFolder(get(), name)),
    renameFolder: (id, name) => void applyMemos(memoOps.renameFolder(get(), id, name)),
    removeFolder: (id) => void applyMemos(memoOps.removeFolder(get(), id)),
    switchFolder: (id) => void applyMemos(memoOps.switchFolder(get(), id)),

    addTask: (title, due, options) => applyTasks(taskOps.addTask(get().tasks, crypto.randomUUID(), title, due, options)),
    toggleTask: (id) => applyTasks(taskOps.toggleTask(get().tasks, id, new Date().toISOString())),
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
      } catch {
        return;
      }
      set({ tasks: taskOps.mergeFromDisk(answer, get().tasks, diskTasks, Date.now()) });
      diskTasks = Array.isArray(answer) ? (answer as Task[]) : [];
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
      if (!page || !memo) return;
      if (!queue.isPending(pageKey(id))) {
        diskText.set(id, page.content);
        setPageText(id, page.content);
        return;
      }
      // An edit here is still unwritten. Lines the quick window appended to
      // the text this window knows are appended here too, so the pending
      // write keeps them; any other change on disk is left to that write.
      const lines = appendedLines(diskText.get(id) ?? '', page.content);
      if (lines === null) return;
      diskText.set(id, page.content);
      setPageText(id, appendLine(memo.content, lines));
    },

    flushPendingSaves: () => queue.flushAll(),
  };
  return app;
}
