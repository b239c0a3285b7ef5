// One thin wrapper per back-end command. Each takes the arguments in the
// order of the command index and sends them under exactly the index's keys.
// Nothing else in the document names a command.
import { invoke } from './bridge';

export interface BoardPage {
  id: number;
  content: string;
  /** The file is not UTF-8 (its content then is ""). */
  notUtf8?: boolean;
  /** Its text, when the bytes read cleanly as Shift_JIS. */
  shiftJis?: string;
  /** The SHA-256 of the file's bytes (of empty content when there is no file), lowercase hex. */
  hash: string;
  /** On a sync engine's conflict copy: the id of the page it copies, and the engine's tag. */
  copyOf?: number;
  copyTag?: string;
}

export interface ImageFile {
  data: string;
  mime: string;
}

/** A rectangle in the document's CSS pixels, relative to the main window's client area. */
export interface PaneBounds {
  x: number;
  y: number;
  width: number;
  height: number;
}

/**
 * The back end's refusal of a save whose `expectedHash` no longer names what
 * the file holds: another program changed it since it was last read or written.
 */
export const CHANGED_ON_DISK = 'ファイルがほかで変更されていたため、保存しませんでした。';
export const isChangedOnDisk = (thrown: unknown) => thrown === CHANGED_ON_DISK;

/** What a save expects of a file it has not read: none (or an empty one), by the hash of empty content. */
export const NO_FILE_HASH = 'e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855';

/** A document as stored, with the hash of the bytes it was read from. */
export interface Hashed<T = unknown> {
  value: T;
  hash: string;
}

/** The save arguments, with `expectedHash` only when known (absent means "write regardless"). */
const saving = (args: Record<string, unknown>, expectedHash: string | undefined) =>
  expectedHash === undefined ? args : { ...args, expectedHash };

// Storage documents. The loads answer what is stored, unchecked: the store checks shapes.
// Each save takes the hash of what the caller last read or wrote, and answers the hash of what it wrote.
export const loadBoards = () => invoke<BoardPage[]>('load_boards');
export const saveBoard = (id: number, content: string, expectedHash?: string) =>
  invoke<string>('save_board', saving({ id, content }, expectedHash));
export const deleteBoard = (id: number) => invoke<null>('delete_board', { id });
/** Moves a page's file to the trash folder (its text lives on elsewhere). */
export const trashBoard = (id: number) => invoke<null>('trash_board', { id });
/** Rewrites a Shift_JIS page as UTF-8, the original kept in the trash; answers the text and its hash. */
export const convertPageEncoding = (id: number) =>
  invoke<{ text: string; hash: string }>('convert_page_encoding', { id, withHash: true });
export const loadTasks = () => invoke<Hashed>('load_tasks', { withHash: true });
export const saveTasks = (tasks: unknown, expectedHash?: string) =>
  invoke<string>('save_tasks', saving({ tasks }, expectedHash));
/** The settings alone, for a reader that never saves them. */
export const loadConfigValue = () => invoke<unknown>('load_config');
export const loadConfig = () => invoke<Hashed>('load_config', { withHash: true });
export const saveConfig = (config: unknown, expectedHash?: string) =>
  invoke<string>('save_config', saving({ config }, expectedHash));
export const loadMemoIndex = () => invoke<Hashed>('load_memo_index', { withHash: true });
export const saveMemoIndex = (index: unknown, expectedHash?: string) =>
  invoke<string>('save_memo_index', saving({ index }, expectedHash));
/** A sync engine's conflict copy of the memo index: its file name and what it holds. */
export interface IndexCopy {
  name: string;
  index: unknown;
}
export const loadIndexCopies = () => invoke<IndexCopy[]>('load_index_copies');
export const trashIndexCopy = (name: string) => invoke<null>('trash_index_copy', { name });
export const loadAiSessions = () => invoke<Hashed>('load_ai_sessions', { withHash: true });
export const saveAiSessions = (sessions: unknown, expectedHash?: string) =>
  invoke<string>('save_ai_sessions', saving({ sessions }, expectedHash));

// Page text that could not be saved where it belongs, kept outside the data folder until taken back.
export interface RecoveredPage {
  file: string;
  id: number;
  content: string;
}
/** The task list as it was here, and the list the file held as far as this window knew. */
export interface RecoveredTasks {
  file: string;
  tasks: unknown;
  base: unknown;
}
export const saveRecovery = (id: number, content: string) => invoke<string>('save_recovery', { id, content });
export const saveTaskRecovery = (tasks: unknown, base: unknown) => invoke<string>('save_task_recovery', { tasks, base });
export const loadRecovery = () => invoke<Array<RecoveredPage | RecoveredTasks>>('load_recovery');
export const discardRecovery = (file: string) => invoke<null>('discard_recovery', { file });
export const getDataDir = () => invoke<string>('get_data_dir');

// Photos.
export const listPhotos = (memoId: number) => invoke<string[]>('list_photos', { memoId });
export const photoPaths = (memoId: number) => invoke<string[]>('photo_paths', { memoId });
export const photosRoot = () => invoke<string>('photos_root');
export const readImageFile = (path: string) => invoke<ImageFile>('read_image_file', { path });
export const loadPhoto = (memoId: number, name: string) => invoke<string>('load_photo', { memoId, name });
export const savePhoto = (memoId: number, data: string, ext: string) =>
  invoke<string>('save_photo', { memoId, data, ext });
export const deletePhoto = (memoId: number, name: string) => invoke<null>('delete_photo', { memoId, name });
export const deleteMemoPhotos = (memoId: number) => invoke<null>('delete_memo_photos', { memoId });

// Quick window.
export const setQuickShortcut = (accelerator: string) => invoke<null>('set_quick_shortcut', { accelerator });
export const hideQuick = () => invoke<null>('hide_quick');

// Browser pane and AI web windows. Optional arguments are left out, not sent as undefined.
export const openAiWeb = (site: string) => invoke<null>('open_ai_web', { site });
export const browserShow = (bounds: PaneBounds, url?: string) =>
  invoke<null>('browser_show', url === undefined ? { bounds } : { bounds, url });
export const browserBounds = (bounds: PaneBounds) => invoke<null>('browser_bounds', { bounds });
export const browserHide = () => invoke<null>('browser_hide');
export const browserNavigate = (url: string) => invoke<string>('browser_navigate', { url });
export const browserAction = (action: string) => invoke<null>('browser_action', { action });
export const browserCurrentUrl = () => invoke<string>('browser_current_url');
/** The keyboard focus onto the pane page's first or last control, or back to this document. */
export const browserFocus = (to: 'first' | 'last' | 'document') => invoke<null>('browser_focus', { to });

// AI services.
export const aiSetKey = (key: string) => invoke<null>('ai_set_key', { key });
export const aiHasKey = () => invoke<boolean>('ai_has_key');
export const aiDeleteKey = () => invoke<null>('ai_delete_key');
export const aiSend = (messages: unknown[], system: string, images?: unknown[] | null) =>
  invoke<null>('ai_send', images == null ? { messages, system } : { messages, system, images });
export const aiSendCli = (command: string, prompt: string) => invoke<null>('ai_send_cli', { command, prompt });
export const aiCancel = () => invoke<null>('ai_cancel');
export const aiCliStatus = (provider: string) => invoke<unknown>('ai_cli_status', { provider });
export const aiCliLogin = (provider: string) => invoke<unknown>('ai_cli_login', { provider });
export const aiPluginList = (provider: string) => invoke<unknown>('ai_plugin_list', { provider });
