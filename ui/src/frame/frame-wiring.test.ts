import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setBridge } from '../bridge/bridge';
import { outerSize, scaleFactor, setWindowSize } from '../bridge/shell';
import { createAppStore, type AppStore } from '../store/app-store';
import { createFakeBridge, type FakeBridge, type FakeFiles } from '../testing/fake-bridge';
import { createCollapseController, type CollapseController } from './collapse-controller';
import { wireFrame } from './frame-wiring';
import { wait } from './size-animation';

let fake: FakeBridge;
let store: AppStore;
let frame: CollapseController;
let unwire: () => void;

function setup(files: FakeFiles = {}, holdLoad = false) {
  fake = createFakeBridge({ files });
  if (holdLoad) fake.hold('load_boards');
  setBridge(fake);
  store = createAppStore();
  frame = createCollapseController(
    { outerSize, scaleFactor, setSize: setWindowSize },
    {
      isLoaded: () => store.get().loaded,
      autoCollapse: () => store.get().config.autoCollapse,
      reducedMotion: () => false,
      nextFrame: () => wait(16),
      documentFocused: () => false,
    },
  );
  unwire = wireFrame(store, frame);
}

const run = (ms: number) => vi.advanceTimersByTimeAsync(ms);
const names = () => fake.calls.map((c) => c.name);

beforeEach(() => {
  vi.useFakeTimers();
  // No frames are drawn here: a mode hotkey's wait for its field never ends.
  vi.stubGlobal('requestAnimationFrame', () => 0);
});
afterEach(() => {
  unwire();
  vi.useRealTimers();
  vi.unstubAllGlobals();
  setBridge(undefined);
});

describe('frame wiring', () => {
  it('hears hotkeys from the start but data changes only once loaded', async () => {
    setup({}, true);
    fake.emit('data:tasks-changed', null);
    fake.emit('data:memo-changed', 1);
    fake.emit('hotkey:mode', 'ai');
    fake.emit('hotkey:mode', 'nonsense');
    expect(store.get().mode).toBe('ai');
    // Only the start-up load has read the tasks.
    expect(fake.callsOf('load_tasks')).toHaveLength(1);
    fake.release('load_boards');
    await run(0);
    expect(store.get().loaded).toBe(true);
    fake.calls.length = 0;
    fake.emit('data:tasks-changed', null);
    fake.emit('data:memo-changed', 1);
    await run(0);
    expect(names()).toEqual(['load_tasks', 'load_boards']);
  });

  it('applies always-on-top once loaded and at every change, and collapses 600 ms after loading', async () => {
    setup({ config: { alwaysOnTop: false } });
    await run(0);
    expect(fake.window.alwaysOnTop).toBe(false);
    store.setConfig({ alwaysOnTop: true });
    expect(fake.window.alwaysOnTop).toBe(true);
    await run(599);
    expect(frame.state.get().collapsed).toBe(false);
    await run(1 + 90);
    expect(frame.state.get().collapsed).toBe(true);
  });

  it('turning auto-collapse off cancels the pending collapse; turning it on schedules one', async () => {
    setup();
    await run(300);
    store.setConfig({ autoCollapse: false });
    await run(2000);
    expect(frame.state.get().collapsed).toBe(false);
    store.setConfig({ autoCollapse: true });
    await run(600 + 90);
    expect(frame.state.get().collapsed).toBe(true);
  });

  it('collapses 120 ms after the window loses focus', async () => {
    setup();
    await run(0);
    frame.pointerEntered();
    fake.emit('window:focus', false);
    await run(119);
    expect(frame.state.get().collapsed).toBe(false);
    await run(1 + 90);
    expect(frame.state.get().collapsed).toBe(true);
  });

  it('folds when the shell says the pointer left the window, though the page heard no leave', async () => {
    setup();
    await run(0);
    frame.pointerEntered();
    await run(2000);
    expect(frame.state.get().collapsed).toBe(false);
    fake.emit('window:pointer', false);
    await run(700 + 90);
    expect(frame.state.get().collapsed).toBe(true);
  });

  it('the lock hotkey expands a collapsed frame and toggles the lock', async () => {
    setup();
    await run(0);
    void frame.collapse(true);
    await run(1000);
    expect(frame.state.get().collapsed).toBe(true);
    fake.emit('hotkey:lock', null);
    await run(1000);
    expect(frame.state.get()).toMatchObject({ collapsed: false, privacyLocked: true });
    fake.emit('hotkey:lock', null);
    expect(frame.state.get().privacyLocked).toBe(false);
  });

  it('at quit writes every pending save, then tells the shell it is ready', async () => {
    setup();
    await run(0);
    frame.pointerEntered();
    store.setMemoContent('最後の行');
    store.setConfig({ theme: 'dark' });
    fake.hold('save_board');
    fake.calls.length = 0;
    fake.emit('app:quit', null);
    await run(0);
    expect(names().sort()).toEqual(['save_board', 'save_config', 'save_memo_index']);
    fake.release('save_board');
    await run(0);
    expect(names().at(-1)).toBe('app:quit_ready');
    expect(fake.docs.boards.get(1)).toBe('最後の行');
  });
});
