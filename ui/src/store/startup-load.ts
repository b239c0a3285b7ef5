// Turns the answers of the six start-up loads into the store's state: the
// settings over their defaults, the purged task list, the memo pages matched
// with the memo index (or the index rebuilt from the pages) and the sessions.
import { derivedTitle } from './derived-title';
import { adoptPages, storedPages, type StoredPage } from './page-adoption';
import { purgeCompleted } from './purge';
import {
  CONFIG_DEFAULTS,
  type AiSession,
  type AppState,
  type Config,
  type Folder,
  type Memo,
  type Task,
} from './records';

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
    'config' | 'tasks' | 'folders' | 'memos' | 'activeMemoId' | 'activeFolderId' | 'aiSessions' | 'activeAiSession' | 'mode' | 'dataDir'
  >;
  /** Page texts as read, by id: what the files held at start. */
  pages: Map<number, string>;
  /** The index was rebuilt from the pages and has to be written. */
  rebuiltIndex: boolean;
}

const isObject = (value: unknown): value is Record<string, unknown> =>
  value !== null && typeof value === 'object' && !Array.isArray(value);

type Page = StoredPage;

function memosFromIndex(index: Record<string, unknown>, folders: Folder[], pages: Page[], text: Map<number, string>): Memo[] {
  const listed = (Array.isArray(index.memos) ? index.memos : []).filter(isObject) as unknown as Memo[];
  const memos: Memo[] = listed.map((entry) => ({ ...entry, content: text.get(entry.id) ?? '' }));
  // Pages the index does not list go to the first folder (conflict copies beside their page).
  return adoptPages(memos, folders, pages.map((p) => ({ ...p, content: text.get(p.id) ?? '' })));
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

export function buildStartupState(answers: StartupAnswers, current: AppState, now: number): StartupResult {
  const config: Config = { ...CONFIG_DEFAULTS, ...(isObject(answers.config) ? answers.config : {}) };
  const tasks = purgeCompleted(Array.isArray(answers.tasks) ? (answers.tasks as Task[]) : [], now);

  const pages = storedPages(answers.boards);
  // For a repeated id the later page wins.
  const text = new Map(pages.map((p) => [p.id, p.content] as const));

  const index = isObject(answers.index) ? answers.index : null;
  const usable = index !== null && Array.isArray(index.folders) && index.folders.length > 0;
  const folders: Folder[] = usable ? (index.folders as Folder[]) : [{ id: 1, name: 'メモ' }];
  const memos = usable ? memosFromIndex(index, folders, pages, text) : memosFromPages(pages, text);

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
    },
    pages: text,
    rebuiltIndex: !usable,
  };
}
