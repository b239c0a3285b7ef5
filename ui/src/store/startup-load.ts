// Turns the answers of the six start-up loads into the store's state: the
// settings over their defaults, the purged task list, the memo pages matched
// with the memo index (or the index rebuilt from the pages) and the sessions.
import { derivedTitle } from './derived-title';
import { adoptPages, storedPages, type StoredPage } from './page-adoption';
import { purgeCompleted } from './purge';
import { notListFault, type ReadFault } from './read-fault';
import { readConfig, readFolders, readMemoEntries, readTaskList, type KeptEntry, type Originals } from './read-records';
import { type AiSession, type AppState, type Folder, type Memo } from './records';
import { isObject } from './same-value';

export interface StartupAnswers {
  boards: unknown;
  tasks: unknown;
  config: unknown;
  sessions: unknown;
  index: unknown;
  dataDir: unknown;
}

export interface StartupResult {
  state: Pick<
    AppState,
    | 'config'
    | 'tasks'
    | 'folders'
    | 'memos'
    | 'activeMemoId'
    | 'activeFolderId'
    | 'aiSessions'
    | 'activeAiSession'
    | 'mode'
    | 'dataDir'
    | 'unreadablePages'
  >;
  /** Page texts as read, by id: what the files held at start. */
  pages: Map<number, string>;
  /** The index was rebuilt from the pages, or its folders or pages renumbered, and has to be written. */
  rebuiltIndex: boolean;
  /** Pages that took a new id from an index entry that shared another's: new id → the id whose text they hold. */
  pageCopies: Map<number, number>;
  /** Tasks got new ids or became tasks from plain text: the list has to be written. */
  repairedTasks: boolean;
  /** The stored values replaced when the tasks were read, by task id. */
  taskOriginals: Map<string, Originals>;
  /** Entries of the task file that make no task, to be written back. */
  taskKept: KeptEntry[];
  /** The task list read, but is no list. */
  tasksFault: ReadFault | null;
}


type Page = StoredPage;

/** The pages whose files are not UTF-8, by id (for a repeated id the later page wins). */
export function unreadablePages(answer: unknown): AppState['unreadablePages'] {
  const out: AppState['unreadablePages'] = {};
  for (const p of Array.isArray(answer) ? answer : []) {
    if (!isObject(p) || typeof p.id !== 'number') continue;
    if (p.notUtf8 === true) out[p.id] = { shiftJis: typeof p.shiftJis === 'string' ? p.shiftJis : null };
    else delete out[p.id];
  }
  return out;
}

function memosFromIndex(
  index: Record<string, unknown>,
  folders: Folder[],
  pages: Page[],
  text: Map<number, string>,
): { memos: Memo[]; copies: Map<number, number> } {
  const { memos: listed, copies } = readMemoEntries(Array.isArray(index.memos) ? index.memos : []);
  const memos: Memo[] = listed.map((entry) => ({ ...entry, content: text.get(copies.get(entry.id) ?? entry.id) ?? '' }));
  // Pages the index does not list go to the first folder (conflict copies beside their page).
  return { memos: adoptPages(memos, folders, pages.map((p) => ({ ...p, content: text.get(p.id) ?? '' }))), copies };
}

function memosFromPages(pages: Page[], text: Map<number, string>): Memo[] {
  const memos: Memo[] = [];
  for (const page of pages) {
    // A page id read twice (board-3.md beside board-03.md) still makes one memo.
    if (memos.some((m) => m.id === page.id)) continue;
    memos.push({
      id: page.id,
      name: derivedTitle(page.content) || `メモ ${memos.length + 1}`,
      folderId: 1,
      order: memos.length + 1,
      content: text.get(page.id) ?? '',
    });
  }
  return memos;
}

export function buildStartupState(
  answers: StartupAnswers,
  current: AppState,
  now: number,
): StartupResult {
  const config = readConfig(answers.config);
  const read = readTaskList(answers.tasks);
  const tasks = purgeCompleted(read?.tasks ?? [], now);

  const pages = storedPages(answers.boards);
  // For a repeated id the later page wins.
  const text = new Map(pages.map((p) => [p.id, p.content] as const));

  const index = isObject(answers.index) ? answers.index : null;
  const usable = index !== null && Array.isArray(index.folders) && index.folders.some(isObject);
  const readFolderList = usable ? readFolders(index.folders as unknown[]) : null;
  const folders: Folder[] = readFolderList?.folders ?? [{ id: 1, name: 'メモ' }];
  const fromIndex = usable ? memosFromIndex(index, folders, pages, text) : null;
  const memos = fromIndex?.memos ?? memosFromPages(pages, text);
  const pageCopies = fromIndex?.copies ?? new Map<number, number>();

  const activeMemoId = memos.some((m) => m.id === index?.activeMemoId) ? (index!.activeMemoId as number) : memos[0].id;
  const activeMemo = memos.find((m) => m.id === activeMemoId)!;
  const activeFolderId = folders.some((f) => f.id === index?.activeFolderId)
    ? (index!.activeFolderId as number)
    : activeMemo.folderId;

  const aiSessions =
    Array.isArray(answers.sessions) && answers.sessions.length > 0 ? (answers.sessions as AiSession[]) : current.aiSessions;
  const activeAiSession = aiSessions.some((s) => s?.id === config.activeAiSession)
    ? config.activeAiSession
    : aiSessions[0]?.id ?? 1;
  const mode = config.mode ?? 'board';

  return {
    state: {
      config,
      tasks,
      folders,
      memos,
      activeMemoId,
      activeFolderId,
      aiSessions,
      activeAiSession,
      mode,
      dataDir: typeof answers.dataDir === 'string' ? answers.dataDir : '',
      unreadablePages: unreadablePages(answers.boards),
    },
    pages: text,
    rebuiltIndex: !usable || readFolderList!.renumbered || pageCopies.size > 0,
    pageCopies,
    repairedTasks: read?.repaired ?? false,
    taskOriginals: read?.originals ?? new Map(),
    taskKept: read?.kept ?? [],
    tasksFault: read ? null : notListFault('tasks'),
  };
}
