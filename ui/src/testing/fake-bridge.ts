// An in-memory stand-in for the shell's bridge, for unit tests and for the
// browser tests (which inject this file into the page before its scripts).
// It keeps the stored documents the way the back end's storage commands do
// (defaults, shapes, JSON round trips, argument checks), a controllable own
// window, and the event channel. Calls can be made to fail or to wait.
//
// The file has no runtime imports so that it can be injected on its own.
import type { TessarindoBridge } from '../bridge-api';

export interface FakeFiles {
  /** Page texts by id, as the page files hold them. */
  boards?: Record<string, string>;
  /** The stored values; a key left out means the file does not exist. */
  tasks?: unknown;
  config?: unknown;
  memoIndex?: unknown;
  aiSessions?: unknown;
  /** Page files that are not UTF-8, by id: their Shift_JIS text, or null when they are not that either. */
  notUtf8?: Record<string, string | null>;
  /** A sync engine's conflict copies of the memo index, by file name. */
  indexCopies?: Record<string, unknown>;
  /** Recovery files (text that could not be saved), by file name. */
  recovery?: Record<string, { id: number; content: string } | { tasks: unknown; base: unknown }>;
}

export interface FakeOptions {
  label?: string;
  files?: FakeFiles;
  dataDir?: string;
  /** The own window: outer size in physical pixels and scale factor. */
  window?: { width: number; height: number; scale: number };
  autostart?: boolean;
  /** Answers of `read_image_file` by path. */
  imageFiles?: Record<string, { data: string; mime: string }>;
  /** The answer of the file-open dialog. */
  dialogAnswer?: string | string[] | null;
  /** The answer of `hotkeys:reach` ("everywhere" when left out). */
  hotkeyReach?: string;
  /** Why the stored quick-input key was refused at start (none when left out). */
  quickRefusal?: string;
  /** The answer of `tray:shown` (true when left out). */
  trayShown?: boolean;
}

export interface FakeWindow {
  width: number;
  height: number;
  scale: number;
  alwaysOnTop: boolean | null;
  /** The last opacity the document asked the shell for (null before any). */
  opacity: number | null;
  /** What the document had the screen reader say (window:announce), in order. */
  announced: string[];
  drags: number;
  /** Every size applied, in physical pixels, in order. */
  sizes: Array<{ width: number; height: number }>;
}

export interface FakeDocuments {
  boards: Map<number, string>;
  tasks: unknown;
  config: unknown;
  memoIndex: unknown;
  aiSessions: unknown;
  photos: Map<number, Map<string, string>>;
  notUtf8: Map<number, string | null>;
  /** Originals kept by `convert_page_encoding`, as their Shift_JIS text. */
  convertedOriginals: string[];
  indexCopies: Map<string, unknown>;
  /** Pages that are a sync engine's conflict copies: the page they copy and the engine's tag, by id. */
  pageCopies: Map<number, { copyOf: number; copyTag: string }>;
  recovery: Map<string, { id: number; content: string } | { tasks: unknown; base: unknown }>;
  /** File names moved to the trash folder, in order. */
  trash: string[];
}

export interface FakeCall {
  name: string;
  args: Record<string, unknown>;
}

export interface FakeBridge extends TessarindoBridge {
  readonly docs: FakeDocuments;
  readonly window: FakeWindow;
  readonly calls: FakeCall[];
  readonly emitted: Array<{ event: string; payload: unknown }>;
  readonly state: { autostart: boolean; quickShortcut: string | null; quickHidden: number; quitReady: number; quitRequested: number; foldersOpened: number };
  /** Makes the next `times` calls of `name` fail with `message` (every call when `times` is left out); null clears. */
  fail(name: string, message: string | null, times?: number): void;
  /** Holds every call of `name` (issued now or later) until `release`. */
  hold(name: string): void;
  release(name: string): void;
  /** Delivers an event to this document's listeners, as the shell does. */
  emit(event: string, payload?: unknown): void;
  listening(event: string): boolean;
  callsOf(name: string): Array<Record<string, unknown>>;
}

type ArgType = 'id' | 'string' | 'array' | 'any' | 'bounds' | 'bool' | 'object';
type ArgSpec = [key: string, type: ArgType, optional?: boolean];
type Handler = (args: Record<string, unknown>) => unknown;

const U32_MAX = 4294967295;

function typeMismatch(type: ArgType, value: unknown): string | null {
  switch (type) {
    case 'id':
      return Number.isInteger(value) && (value as number) >= 0 && (value as number) <= U32_MAX
        ? null
        : `invalid type: ${JSON.stringify(value)}, expected u32`;
    case 'string':
      return typeof value === 'string' ? null : `invalid type: ${JSON.stringify(value)}, expected a string`;
    case 'array':
      return Array.isArray(value) ? null : `invalid type: ${JSON.stringify(value)}, expected a sequence`;
    case 'bool':
      return typeof value === 'boolean' ? null : `invalid type: ${JSON.stringify(value)}, expected a boolean`;
    case 'object':
      return value !== null && typeof value === 'object' ? null : `invalid type: ${JSON.stringify(value)}, expected a map`;
    case 'bounds': {
      const b = value as Record<string, unknown> | null;
      const ok = !!b && ['x', 'y', 'width', 'height'].every((k) => typeof b[k] === 'number');
      return ok ? null : `invalid type: ${JSON.stringify(value)}, expected struct PaneBounds`;
    }
    default:
      return null;
  }
}

function checkArgs(name: string, specs: ArgSpec[], args: Record<string, unknown>): string | null {
  for (const [key, type, optional] of specs) {
    const value = args[key];
    if (value === undefined || (optional && value === null)) {
      if (optional) continue;
      return `invalid args \`${key}\` for command \`${name}\`: command ${name} missing required key ${key}`;
    }
    const detail = typeMismatch(type, value);
    if (detail) return `invalid args \`${key}\` for command \`${name}\`: ${detail}`;
  }
  return null;
}

/** The back end's refusal of a save whose `expectedHash` does not name what the file holds (the same text as the real one). */
const CHANGED_ON_DISK = 'ファイルがほかで変更されていたため、保存しませんでした。';

/** A JSON value with its object keys sorted: equal values, equal texts. */
function canonical(value: unknown): string {
  if (Array.isArray(value)) return `[${value.map(canonical).join(',')}]`;
  if (value !== null && typeof value === 'object')
    return `{${Object.keys(value).sort().map((k) => `${JSON.stringify(k)}:${canonical((value as Record<string, unknown>)[k])}`).join(',')}}`;
  return JSON.stringify(value) ?? 'null';
}

/** The hash of empty content, as the back end names no file (SHA-256 of nothing). */
const EMPTY_HASH = 'e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855';

/**
 * The fake's stand-in for the SHA-256 of a file's bytes: empty content gets
 * the real empty hash, anything else a 64-bit FNV-1a of the text. The store
 * treats hashes as opaque, so only equality matters.
 */
function contentHash(text: string): string {
  if (text === '') return EMPTY_HASH;
  let h = 0xcbf29ce484222325n;
  for (let i = 0; i < text.length; i++) h = ((h ^ BigInt(text.charCodeAt(i))) * 0x100000001b3n) & 0xffffffffffffffffn;
  return h.toString(16).padStart(16, '0');
}

/** A stored document's hash: of its YAML as the fake stands it in, or of nothing when there is no file. */
const documentHash = (value: unknown) => (value === undefined ? EMPTY_HASH : contentHash(canonical(value)));

/** Throws the refusal unless `expectedHash` was left out or names what is stored. */
function requireUnchanged(args: Record<string, unknown>, storedHash: string) {
  if (args.expectedHash === undefined || args.expectedHash === null) return;
  const noFile = storedHash === EMPTY_HASH && args.expectedHash === 'absent';
  if (args.expectedHash !== storedHash && !noFile) throw CHANGED_ON_DISK;
}

/** A load's answer: the value, or {value, hash} when asked `withHash`. */
const loaded = (a: Record<string, unknown>, stored: unknown, whenMissing: unknown) =>
  a.withHash === true ? { value: stored ?? whenMissing, hash: documentHash(stored) } : (stored ?? whenMissing);

/** What crossing the channel does to a value: a JSON round trip. */
function wire<T>(value: T): T {
  return value === undefined ? (null as T) : JSON.parse(JSON.stringify(value));
}

export function createFakeBridge(options: FakeOptions = {}): FakeBridge {
  const files = options.files ?? {};
  const docs: FakeDocuments = {
    boards: new Map(Object.entries(files.boards ?? {}).map(([id, text]) => [Number(id), text])),
    tasks: wire(files.tasks),
    config: wire(files.config),
    memoIndex: wire(files.memoIndex),
    aiSessions: wire(files.aiSessions),
    photos: new Map(),
    notUtf8: new Map(Object.entries(files.notUtf8 ?? {}).map(([id, text]) => [Number(id), text])),
    convertedOriginals: [],
    indexCopies: new Map(Object.entries(files.indexCopies ?? {}).map(([name, index]) => [name, wire(index)])),
    recovery: new Map(Object.entries(files.recovery ?? {})),
    pageCopies: new Map(),
    trash: [],
  };
  let recoveryCounter = 0;
  // `undefined` marks a document that has no file yet.
  for (const key of ['tasks', 'config', 'memoIndex', 'aiSessions'] as const) {
    if (!(key in files)) docs[key] = undefined;
  }
  const dataDir = options.dataDir ?? '/home/user/.local/share/Tessarindo';
  const win: FakeWindow = {
    width: options.window?.width ?? 342,
    height: options.window?.height ?? 480,
    scale: options.window?.scale ?? 1,
    alwaysOnTop: null,
    opacity: null,
    announced: [],
    drags: 0,
    sizes: [],
  };
  const state = { autostart: options.autostart ?? false, quickShortcut: null as string | null, quickHidden: 0, quitReady: 0, quitRequested: 0, foldersOpened: 0,
    paneUrl: null as string | null };
  const calls: FakeCall[] = [];
  const emitted: Array<{ event: string; payload: unknown }> = [];
  const failures = new Map<string, { message: string; times: number }>();
  const held = new Map<string, Array<() => void>>();
  const listeners = new Map<string, Set<(payload: unknown) => void>>();
  let photoCounter = 0;

  const photosOf = (memoId: number) => {
    let photos = docs.photos.get(memoId);
    if (!photos) docs.photos.set(memoId, (photos = new Map()));
    return photos;
  };
  const noPane = (): never => {
    throw 'ブラウザが開いていません';
  };
  const missingPhoto = () => {
    throw 'No such file or directory (os error 2)';
  };

  const deliver = (event: string, payload: unknown) => {
    for (const handler of [...(listeners.get(event) ?? [])]) handler(wire(payload));
  };

  // A page file's hash: of its text, of its other bytes when it is not UTF-8, of nothing when it is not there.
  const pageHash = (id: number) =>
    docs.notUtf8.has(id) ? contentHash(`\u0000not-utf8:${docs.notUtf8.get(id)}`) : contentHash(docs.boards.get(id) ?? '');

  const commands: Record<string, [ArgSpec[], Handler]> = {
    load_boards: [[], () => {
      const ids = [...new Set([...docs.boards.keys(), ...docs.notUtf8.keys()])].sort((a, b) => a - b);
      const pages = ids.map((id) => {
        const hash = pageHash(id);
        if (!docs.notUtf8.has(id)) return { id, content: docs.boards.get(id), hash, ...docs.pageCopies.get(id) };
        const shiftJis = docs.notUtf8.get(id);
        return shiftJis === null ? { id, content: '', hash, notUtf8: true } : { id, content: '', hash, notUtf8: true, shiftJis };
      });
      return pages.length ? pages : [{ id: 1, content: '', hash: EMPTY_HASH }];
    }],
    convert_page_encoding: [[['id', 'id'], ['withHash', 'any', true]], (a) => {
      const id = a.id as number;
      const answer = (text: string) => (a.withHash === true ? { text, hash: contentHash(text) } : text);
      if (!docs.notUtf8.has(id)) return answer(docs.boards.get(id) ?? missingPhoto());
      const text = docs.notUtf8.get(id);
      if (text === null || text === undefined) throw 'Shift_JIS として読めないため変換できません';
      docs.convertedOriginals.push(text);
      docs.notUtf8.delete(id);
      docs.boards.set(id, text);
      return answer(text);
    }],
    save_board: [[['id', 'id'], ['content', 'string'], ['expectedHash', 'string', true]], (a) => {
      requireUnchanged(a, pageHash(a.id as number));
      docs.notUtf8.delete(a.id as number);
      docs.boards.set(a.id as number, a.content as string);
      return contentHash(a.content as string);
    }],
    delete_board: [[['id', 'id']], (a) => void docs.boards.delete(a.id as number)],
    trash_board: [[['id', 'id']], (a) => {
      if (docs.boards.delete(a.id as number)) docs.trash.push(`board-${a.id}.md`);
    }],
    load_index_copies: [[], () => [...docs.indexCopies].map(([name, index]) => ({ name, index }))],
    trash_index_copy: [[['name', 'string']], (a) => {
      if (!/^index\.sync-conflict-[^/]*\.yaml$/.test(a.name as string)) throw '索引の競合コピーではありません';
      if (docs.indexCopies.delete(a.name as string)) docs.trash.push(a.name as string);
    }],
    save_recovery: [[['id', 'id'], ['content', 'string']], (a) => {
      const file = `board-${a.id}-20261217-000000-${++recoveryCounter}.md`;
      docs.recovery.set(file, { id: a.id as number, content: a.content as string });
      return file;
    }],
    save_task_recovery: [[['tasks', 'any'], ['base', 'any']], (a) => {
      const file = `tasks-20261217-000000-${++recoveryCounter}.yaml`;
      docs.recovery.set(file, { tasks: wire(a.tasks), base: wire(a.base) });
      return file;
    }],
    load_recovery: [[], () => [...docs.recovery].map(([file, r]) => ({ file, ...r }))],
    discard_recovery: [[['file', 'string']], (a) => void docs.recovery.delete(a.file as string)],
    load_tasks: [[['withHash', 'any', true]], (a) => loaded(a, docs.tasks, [])],
    save_tasks: [[['tasks', 'any'], ['expectedHash', 'string', true]], (a) => {
      requireUnchanged(a, documentHash(docs.tasks));
      docs.tasks = a.tasks;
      return documentHash(docs.tasks);
    }],
    load_config: [[['withHash', 'any', true]], (a) => loaded(a, docs.config, {})],
    save_config: [[['config', 'any'], ['expectedHash', 'string', true]], (a) => {
      requireUnchanged(a, documentHash(docs.config));
      docs.config = a.config;
      return documentHash(docs.config);
    }],
    load_memo_index: [[['withHash', 'any', true]], (a) => loaded(a, docs.memoIndex, null)],
    save_memo_index: [[['index', 'any'], ['expectedHash', 'string', true]], (a) => {
      requireUnchanged(a, documentHash(docs.memoIndex));
      docs.memoIndex = a.index;
      return documentHash(docs.memoIndex);
    }],
    load_ai_sessions: [[['withHash', 'any', true]], (a) => loaded(a, docs.aiSessions, [])],
    save_ai_sessions: [[['sessions', 'any'], ['expectedHash', 'string', true]], (a) => {
      requireUnchanged(a, documentHash(docs.aiSessions));
      docs.aiSessions = a.sessions;
      return documentHash(docs.aiSessions);
    }],
    get_data_dir: [[], () => dataDir],
    list_photos: [[['memoId', 'id']], (a) => [...photosOf(a.memoId as number).keys()].sort()],
    photo_paths: [[['memoId', 'id']], (a) =>
      [...photosOf(a.memoId as number).keys()].sort().map((n) => `${dataDir}/photos/memo-${a.memoId}/${n}`)],
    photos_root: [[], () => `${dataDir}/photos`],
    read_image_file: [[['path', 'string']], (a) => options.imageFiles?.[a.path as string] ?? missingPhoto()],
    load_photo: [[['memoId', 'id'], ['name', 'string']], (a) =>
      photosOf(a.memoId as number).get(a.name as string) ?? missingPhoto()],
    save_photo: [[['memoId', 'id'], ['data', 'string'], ['ext', 'string']], (a) => {
      const name = `photo-${++photoCounter}.${a.ext}`;
      photosOf(a.memoId as number).set(name, a.data as string);
      return name;
    }],
    delete_photo: [[['memoId', 'id'], ['name', 'string']], (a) => void photosOf(a.memoId as number).delete(a.name as string)],
    delete_memo_photos: [[['memoId', 'id']], (a) => void docs.photos.delete(a.memoId as number)],
    set_quick_shortcut: [[['accelerator', 'string']], (a) => void (state.quickShortcut = a.accelerator as string)],
    hide_quick: [[], () => void state.quickHidden++],
    open_ai_web: [[['site', 'string']], () => null],
    // The pane keeps its page: made on the first placement, moved by an address or a navigation.
    browser_show: [[['bounds', 'bounds'], ['url', 'string', true]], (a) => {
      state.paneUrl = (a.url as string | undefined) ?? state.paneUrl ?? 'https://claude.ai/new';
      return null;
    }],
    browser_bounds: [[['bounds', 'bounds']], () => null],
    browser_hide: [[], () => null],
    browser_navigate: [[['url', 'string']], (a) => {
      if (state.paneUrl === null) noPane();
      return (state.paneUrl = a.url as string);
    }],
    browser_action: [[['action', 'string']], () => null],
    browser_current_url: [[], () => state.paneUrl ?? noPane()],
    browser_focus: [[['to', 'string']], (a) => {
      if (state.paneUrl === null) noPane();
      // The stand-in page holds no control: the focus passes straight through it.
      if (a.to !== 'document') setTimeout(() => deliver('browser:tab', a.to === 'first' ? 'forward' : 'backward'), 0);
      return null;
    }],
    ai_set_key: [[['key', 'string']], () => null],
    ai_has_key: [[], () => false],
    ai_delete_key: [[], () => null],
    ai_send: [[['messages', 'array'], ['system', 'string'], ['images', 'array', true]], () => null],
    ai_send_cli: [[['command', 'string'], ['prompt', 'string']], () => null],
    ai_cancel: [[], () => null],
    ai_cli_status: [[['provider', 'string']], () => null],
    ai_cli_login: [[['provider', 'string']], () => null],
    ai_plugin_list: [[['provider', 'string']], () => null],

    'window:start_dragging': [[], () => void win.drags++],
    'window:toggle_maximize': [[], () => null],
    'window:set_size': [[['width', 'any'], ['height', 'any'], ['physical', 'bool']], (a) => {
      const k = a.physical ? 1 : win.scale;
      win.width = Math.round((a.width as number) * k);
      win.height = Math.round((a.height as number) * k);
      win.sizes.push({ width: win.width, height: win.height });
    }],
    'window:outer_size': [[], () => ({ width: win.width, height: win.height })],
    'window:scale_factor': [[], () => win.scale],
    'window:set_always_on_top': [[['value', 'bool']], (a) => void (win.alwaysOnTop = a.value as boolean)],
    'window:set_opacity': [[['value', 'any']], (a) => void (win.opacity = a.value as number)],
    'window:announce': [[['text', 'string']], (a) => void win.announced.push(a.text as string)],
    'event:listen': [[['event', 'string']], () => null],
    'event:unlisten': [[['event', 'string']], () => null],
    'event:emit': [[['event', 'string'], ['payload', 'any', true]], (a) => {
      emitted.push({ event: a.event as string, payload: a.payload ?? null });
      // Every window hears a broadcast, this one included.
      queueMicrotask(() => deliver(a.event as string, a.payload ?? null));
    }],
    'autostart:is_enabled': [[], () => state.autostart],
    'autostart:enable': [[], () => void (state.autostart = true)],
    'autostart:disable': [[], () => void (state.autostart = false)],
    'dialog:open': [[], () => options.dialogAnswer ?? null],
    'hotkeys:reach': [[], () => options.hotkeyReach ?? 'everywhere'],
    'hotkeys:quick_refusal': [[], () => options.quickRefusal ?? null],
    'folder:open_data': [[], () => void state.foldersOpened++],
    'app:quit_ready': [[], () => void state.quitReady++],
    'tray:shown': [[], () => options.trayShown ?? true],
    'app:quit': [[], () => void state.quitRequested++],
  };

  async function run(name: string, args: Record<string, unknown>): Promise<unknown> {
    const gate = held.get(name);
    if (gate) await new Promise<void>((resolve) => gate.push(resolve));
    const command = commands[name];
    if (!command) throw `Command ${name} not found`;
    const problem = checkArgs(name, command[0], args);
    if (problem) throw problem;
    const failure = failures.get(name);
    if (failure) {
      if (--failure.times <= 0) failures.delete(name);
      throw failure.message;
    }
    return wire(command[1](wire(args)));
  }

  return {
    label: options.label ?? 'main',
    docs,
    window: win,
    calls,
    emitted,
    state,
    invoke(name, args = {}) {
      calls.push({ name, args: wire(args) });
      return run(name, args);
    },
    listen(event, handler) {
      let set = listeners.get(event);
      if (!set) listeners.set(event, (set = new Set()));
      const wrapped = (payload: unknown) => handler(payload);
      set.add(wrapped);
      return () => void set.delete(wrapped);
    },
    fail(name, message, times = Infinity) {
      if (message === null) failures.delete(name);
      else failures.set(name, { message, times });
    },
    hold(name) {
      if (!held.has(name)) held.set(name, []);
    },
    release(name) {
      const waiting = held.get(name) ?? [];
      held.delete(name);
      for (const resume of waiting) resume();
    },
    emit: deliver,
    listening: (event) => (listeners.get(event)?.size ?? 0) > 0,
    callsOf: (name) => calls.filter((c) => c.name === name).map((c) => c.args),
  };
}
