// Connects the frame to the store and the shell: start-up, the hotkey and
// data-change events, window focus, the settings the window carries
// (always-on-top, auto-collapse) and the quit handshake.
import {
  onAppQuit,
  onBrowserFocus,
  onBrowserPointer,
  onDataChanged,
  onHotkeyLock,
  onHotkeyMode,
  onMemoChanged,
  onTasksChanged,
  onWindowFocus,
  onWindowPointer,
} from '../bridge/events';
import { quitReady, setAlwaysOnTop } from '../bridge/shell';
import type { AppStore } from '../store/app-store';
import { AUTO_COLLAPSE_DELAY, type CollapseController } from './collapse-controller';
import { focusModeField } from './mode-field';

/** Starts the store and wires everything; returns the function that unwires it. */
export function wireFrame(store: AppStore, frame: CollapseController): () => void {
  const applyAlwaysOnTop = () => void setAlwaysOnTop(store.get().config.alwaysOnTop === true).catch(() => {});
  let whileLoaded: Array<() => void> = [];

  const onLoaded = () => {
    whileLoaded = [
      onTasksChanged(() => void store.syncTasksFromDisk()),
      onMemoChanged((id) => void store.syncMemoFromDisk(id)),
      onDataChanged((change) => void store.syncFromDisk(change)),
      onWindowFocus((focused) => {
        if (!focused) frame.windowBlurred();
      }),
      // The page itself may never hear the pointer leave (see the shell).
      onWindowPointer((inside) => {
        if (!inside) frame.pointerLeft();
      }),
      onBrowserPointer(frame.panePointer),
      onBrowserFocus(frame.paneFocus),
    ];
    applyAlwaysOnTop();
    frame.schedule(AUTO_COLLAPSE_DELAY.afterLoad);
  };

  const always = [
    onHotkeyMode((mode) => {
      void frame.expand();
      store.setMode(mode);
      void focusModeField(mode);
    }),
    onHotkeyLock(() => {
      void frame.expand();
      frame.toggleLock();
    }),
    // Every pending write goes out before the program exits, so no keystroke is lost.
    onAppQuit(() => void store.flushPendingSaves().then(() => quitReady().catch(() => {}))),
    store.subscribe((state, previous) => {
      if (!state.loaded) return;
      if (!previous.loaded) {
        onLoaded();
        return;
      }
      if (state.config.autoCollapse !== previous.config.autoCollapse) {
        if (state.config.autoCollapse) frame.schedule(AUTO_COLLAPSE_DELAY.afterLoad);
        else frame.cancel();
      }
      if (state.config.alwaysOnTop !== previous.config.alwaysOnTop) applyAlwaysOnTop();
      // The task list may have been edited by hand since it was last read.
      if (state.mode === 'tasks' && previous.mode !== 'tasks') void store.syncTasksFromDisk();
    }),
  ];

  void store.init();
  return () => {
    for (const stop of [...always, ...whileLoaded]) stop();
    frame.cancel();
  };
}
