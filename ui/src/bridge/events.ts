// Typed listeners and emitters for the events between the windows and the
// back end. Payloads are checked here, so handlers get only sound values.
import { invoke, listen } from './bridge';

export type Mode = 'board' | 'tasks' | 'ai';
export const MODES: readonly Mode[] = ['board', 'tasks', 'ai'];

export function isMode(value: unknown): value is Mode {
  return MODES.includes(value as Mode);
}

type Unlisten = () => void;

const isPageId = (value: unknown): value is number =>
  typeof value === 'number' && Number.isInteger(value) && value >= 0 && value <= 0xffffffff;

export const onQuickOpen = (handler: () => void): Unlisten => listen('quick:open', () => handler());

/** A mode hotkey; a payload that names no mode is dropped. */
export const onHotkeyMode = (handler: (mode: Mode) => void): Unlisten =>
  listen('hotkey:mode', (payload) => {
    if (isMode(payload)) handler(payload);
  });

export const onHotkeyLock = (handler: () => void): Unlisten => listen('hotkey:lock', () => handler());

export const onBrowserUrl = (handler: (url: string) => void): Unlisten =>
  listen('browser:url', (payload) => {
    if (typeof payload === 'string') handler(payload);
  });

/** The pointer entered (true) or left (false) the browser pane. */
export const onBrowserPointer = (handler: (inside: boolean) => void): Unlisten =>
  listen('browser:pointer', (payload) => {
    if (typeof payload === 'boolean') handler(payload);
  });

/** The browser pane took (true) or lost (false) the keyboard focus. */
export const onBrowserFocus = (handler: (inside: boolean) => void): Unlisten =>
  listen('browser:focus', (payload) => {
    if (typeof payload === 'boolean') handler(payload);
  });

/** Tab went past the pane page's last control ("forward") or Shift+Tab before its first ("backward"). */
export const onBrowserTab = (handler: (direction: 'forward' | 'backward') => void): Unlisten =>
  listen('browser:tab', (payload) => {
    if (payload === 'forward' || payload === 'backward') handler(payload);
  });

export interface DownloadOutcome {
  name: string;
  saved: boolean;
  /** Why it was not saved. */
  reason?: string;
}

/** A download from a web page ended, saved or not (one the user cancelled says nothing). */
export const onBrowserDownload = (handler: (outcome: DownloadOutcome) => void): Unlisten =>
  listen('browser:download', (payload) => {
    const p = payload as Partial<DownloadOutcome> | null;
    if (!p || typeof p.name !== 'string' || typeof p.saved !== 'boolean') return;
    handler({ name: p.name, saved: p.saved, reason: typeof p.reason === 'string' ? p.reason : undefined });
  });

export const onAiDelta = (handler: (text: string) => void): Unlisten =>
  listen('ai:delta', (payload) => {
    if (typeof payload === 'string') handler(payload);
  });

export const onAiDone = (handler: () => void): Unlisten => listen('ai:done', () => handler());

/** A stored file that this program did not write changed (another program, another machine). */
export interface DataChange {
  kind: 'tasks' | 'config' | 'index' | 'page' | 'photos';
  /** The page id, for 'page' and 'photos'. */
  id?: number;
}

const DATA_KINDS: ReadonlyArray<DataChange['kind']> = ['tasks', 'config', 'index', 'page', 'photos'];

export const onDataChanged = (handler: (change: DataChange) => void): Unlisten =>
  listen('data:changed', (payload) => {
    const { kind, id } = (payload ?? {}) as { kind?: unknown; id?: unknown };
    if (!DATA_KINDS.includes(kind as DataChange['kind'])) return;
    const paged = kind === 'page' || kind === 'photos';
    if (paged && !isPageId(id)) return;
    handler(paged ? { kind: kind as DataChange['kind'], id: id as number } : { kind: kind as DataChange['kind'] });
  });

export const onTasksChanged = (handler: () => void): Unlisten => listen('data:tasks-changed', () => handler());

export const onMemoChanged = (handler: (id: number) => void): Unlisten =>
  listen('data:memo-changed', (payload) => {
    if (isPageId(payload)) handler(payload);
  });

/** The own window gained (true) or lost (false) focus; sent to this document only. */
export const onWindowFocus = (handler: (focused: boolean) => void): Unlisten =>
  listen('window:focus', (payload) => {
    if (typeof payload === 'boolean') handler(payload);
  });

/** The pointer entered (true) or left (false) the own window as a whole; sent to this document only. */
export const onWindowPointer = (handler: (inside: boolean) => void): Unlisten =>
  listen('window:pointer', (payload) => {
    if (typeof payload === 'boolean') handler(payload);
  });

/** The program is about to exit; the listener must answer with `quitReady`. */
export const onAppQuit = (handler: () => void): Unlisten => listen('app:quit', () => handler());

const emit = (event: string, payload: unknown) => invoke<null>('event:emit', { event, payload });

export const emitTasksChanged = () => emit('data:tasks-changed', null);
export const emitMemoChanged = (id: number) => emit('data:memo-changed', id);
