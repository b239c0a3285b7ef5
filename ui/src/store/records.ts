// The records the document keeps and exchanges, their defaults and limits.
// How they look on disk is the back end's business; what they mean is here.
import type { Mode } from '../bridge/events';
import type { DocumentKind, ReadFault } from './read-fault';

export type { Mode };

export interface Memo {
  id: number;
  name: string;
  folderId: number;
  order: number;
  /** The page text; lines are separated by a single line feed. */
  content: string;
}

export interface Folder {
  id: number;
  name: string;
}

export type MemoEntry = Omit<Memo, 'content'>;

/** What the memo index file holds. */
export interface MemoIndex {
  folders: Folder[];
  memos: MemoEntry[];
  activeMemoId: number;
  activeFolderId: number;
}

export interface Task {
  /** A random version-4 UUID. */
  id: string;
  title: string;
  done: boolean;
  /** UTC ISO 8601 with milliseconds; present only while done. */
  doneAt?: string;
  /** YYYY-MM-DD. */
  due?: string;
  /** HH:MM. */
  dueTime?: string;
  allDay?: boolean;
  order: number;
  priority?: 'high';
  /**
   * An RFC 5545 recurrence rule (FREQ=WEEKLY;BYDAY=MO,TH). Kept as written
   * whatever it holds; a rule this program does not file counts as no repeat.
   */
  repeat?: string;
}

export interface AiLine {
  kind: string;
  text: string;
}

export interface AiSession {
  id: number;
  lines: AiLine[];
  history: unknown[];
  input: string;
  shareBoard: boolean;
}

export interface Config {
  theme: 'light' | 'dark';
  /** Percent, 50 to 100. */
  opacity: number;
  alwaysOnTop: boolean;
  autoCollapse: boolean;
  activeAiSession: number;
  mode: Mode;
  quickKey: string;
  quickTarget: 'task' | 'memo';
  calendarAccess: 'read' | 'create' | 'edit';
  /** Keys nobody here names (such as `dataDir`) travel along unchanged. */
  [key: string]: unknown;
}

export const CONFIG_DEFAULTS: Readonly<Config> = Object.freeze({
  theme: 'light',
  opacity: 100,
  alwaysOnTop: true,
  autoCollapse: true,
  activeAiSession: 1,
  mode: 'board',
  quickKey: 'Ctrl+Shift+N',
  quickTarget: 'task',
  calendarAccess: 'create',
});

export const MAX_MEMOS = 100;
export const MAX_FOLDERS = 20;
export const MAX_AI_SESSIONS = 10;

export function newAiSession(id: number): AiSession {
  return { id, lines: [{ kind: 'dim', text: '/help でコマンド一覧' }], history: [], input: '', shareBoard: false };
}

export interface AppState {
  loaded: boolean;
  loadError: string | null;
  storageError: string | null;
  mode: Mode;
  folders: Folder[];
  memos: Memo[];
  activeMemoId: number;
  activeFolderId: number;
  aiSessions: AiSession[];
  activeAiSession: number;
  tasks: Task[];
  config: Config;
  /** The most recently removed task, offered for undo; a new object for every removal. */
  lastDeleted: { task: Task } | null;
  dataDir: string;
  /** Text handed to the AI mode; never stored. */
  aiDraft: string | null;
  /** Stored documents that could not be read; none of them is written until it reads again. */
  readFaults: Partial<Record<DocumentKind, ReadFault>>;
  /**
   * Pages whose files are not UTF-8, by id: shown read-only and never saved
   * over; `shiftJis` is their text when they read cleanly as Shift_JIS.
   */
  unreadablePages: Record<number, { shiftJis: string | null }>;
  /** A place another view asked to show (a search result); taken by the view that shows it, never stored. */
  reveal: RevealRequest | null;
  /** A message for the board's notice line (a page kept in two versions, text restored); never stored. */
  notice: string | null;
  /** The page the notice is about: the notice goes when that page does. */
  noticePage: number | null;
}

/** A range of a page's text to select, or a task to bring into view; a new object for every request. */
export type RevealRequest = { kind: 'page'; memoId: number; start: number; end: number } | { kind: 'task'; taskId: string };

export function initialState(): AppState {
  return {
    loaded: false,
    loadError: null,
    storageError: null,
    mode: 'board',
    folders: [{ id: 1, name: 'メモ' }],
    memos: [{ id: 1, name: 'メモ 1', folderId: 1, order: 1, content: '' }],
    activeMemoId: 1,
    activeFolderId: 1,
    aiSessions: [newAiSession(1)],
    activeAiSession: 1,
    tasks: [],
    config: { ...CONFIG_DEFAULTS },
    lastDeleted: null,
    dataDir: '',
    aiDraft: null,
    readFaults: {},
    unreadablePages: {},
    reveal: null,
    notice: null,
    noticePage: null,
  };
}

/** The largest `id` among the items, or 0. */
export function largestId(items: ReadonlyArray<{ id: number }>): number {
  return items.reduce((max, item) => (typeof item.id === 'number' && item.id > max ? item.id : max), 0);
}
