import { afterEach, expect, it } from 'vitest';
import { setBridge } from './bridge';
import * as c from './commands';

afterEach(() => setBridge(undefined));

const bounds = { x: 0, y: 40, width: 342, height: 300 };

// Every command of the back end, called through its wrapper, with the exact
// name and argument keys the back end reads.
const table: Array<[() => Promise<unknown>, string, Record<string, unknown>]> = [
  [() => c.loadBoards(), 'load_boards', {}],
  [() => c.saveBoard(3, 'a\nb'), 'save_board', { id: 3, content: 'a\nb' }],
  [() => c.saveBoard(3, 'a', c.NO_FILE_HASH), 'save_board', { id: 3, content: 'a', expectedHash: c.NO_FILE_HASH }],
  [() => c.convertPageEncoding(3), 'convert_page_encoding', { id: 3, withHash: true }],
  [() => c.deleteBoard(3), 'delete_board', { id: 3 }],
  [() => c.loadTasks(), 'load_tasks', { withHash: true }],
  [() => c.saveTasks([]), 'save_tasks', { tasks: [] }],
  [() => c.saveTasks([], 'ab'), 'save_tasks', { tasks: [], expectedHash: 'ab' }],
  [() => c.loadConfig(), 'load_config', { withHash: true }],
  [() => c.loadConfigValue(), 'load_config', {}],
  [() => c.saveConfig({ theme: 'dark' }), 'save_config', { config: { theme: 'dark' } }],
  [() => c.loadMemoIndex(), 'load_memo_index', { withHash: true }],
  [() => c.saveMemoIndex({ folders: [] }), 'save_memo_index', { index: { folders: [] } }],
  [() => c.loadAiSessions(), 'load_ai_sessions', { withHash: true }],
  [() => c.saveAiSessions([]), 'save_ai_sessions', { sessions: [] }],
  [() => c.getDataDir(), 'get_data_dir', {}],
  [() => c.listPhotos(2), 'list_photos', { memoId: 2 }],
  [() => c.photoPaths(2), 'photo_paths', { memoId: 2 }],
  [() => c.photosRoot(), 'photos_root', {}],
  [() => c.readImageFile('/p.png'), 'read_image_file', { path: '/p.png' }],
  [() => c.loadPhoto(2, 'a.jpg'), 'load_photo', { memoId: 2, name: 'a.jpg' }],
  [() => c.savePhoto(2, 'QUJD', 'jpg'), 'save_photo', { memoId: 2, data: 'QUJD', ext: 'jpg' }],
  [() => c.deletePhoto(2, 'a.jpg'), 'delete_photo', { memoId: 2, name: 'a.jpg' }],
  [() => c.deleteMemoPhotos(2), 'delete_memo_photos', { memoId: 2 }],
  [() => c.setQuickShortcut('Ctrl+Alt+K'), 'set_quick_shortcut', { accelerator: 'Ctrl+Alt+K' }],
  [() => c.hideQuick(), 'hide_quick', {}],
  [() => c.openAiWeb('claude'), 'open_ai_web', { site: 'claude' }],
  [() => c.browserShow(bounds), 'browser_show', { bounds }],
  [() => c.browserShow(bounds, 'https://claude.ai/new'), 'browser_show', { bounds, url: 'https://claude.ai/new' }],
  [() => c.browserBounds(bounds), 'browser_bounds', { bounds }],
  [() => c.browserHide(), 'browser_hide', {}],
  [() => c.browserNavigate('天気'), 'browser_navigate', { url: '天気' }],
  [() => c.browserAction('back'), 'browser_action', { action: 'back' }],
  [() => c.browserCurrentUrl(), 'browser_current_url', {}],
  [() => c.browserFocus('last'), 'browser_focus', { to: 'last' }],
  [() => c.aiSetKey('sk'), 'ai_set_key', { key: 'sk' }],
  [() => c.aiHasKey(), 'ai_has_key', {}],
  [() => c.aiDeleteKey(), 'ai_delete_key', {}],
  [() => c.aiSend([], 'sys'), 'ai_send', { messages: [], system: 'sys' }],
  [() => c.aiSend([], 'sys', ['img']), 'ai_send', { messages: [], system: 'sys', images: ['img'] }],
  [() => c.aiSendCli('claude -p {prompt}', 'hi'), 'ai_send_cli', { command: 'claude -p {prompt}', prompt: 'hi' }],
  [() => c.aiCancel(), 'ai_cancel', {}],
  [() => c.aiCliStatus('claude'), 'ai_cli_status', { provider: 'claude' }],
  [() => c.aiCliLogin('codex'), 'ai_cli_login', { provider: 'codex' }],
  [() => c.aiPluginList('claude'), 'ai_plugin_list', { provider: 'claude' }],
];

it.each(table.map(([call, name, args]) => [name, args, call] as const))('%s %j', async (name, args, call) => {
  const seen: Array<[string, unknown]> = [];
  setBridge({ label: 'main', invoke: async (n, a) => void seen.push([n, a]), listen: () => () => {} });
  await call();
  expect(seen).toEqual([[name, args]]);
  expect(Object.keys(seen[0][1] as object).sort()).toEqual(Object.keys(args).sort());
});

it('rejects with a message, never throws, when there is no shell', async () => {
  await expect(c.loadBoards()).rejects.toBe('バックエンドに接続されていません');
});
