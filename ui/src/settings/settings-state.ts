// The settings card's own state: whether it is open, the autostart entry as
// last seen, and the hotkey recorder. It lives as long as the title bar, so
// collapsing the frame resets it.
import { setQuickShortcut } from '../bridge/commands';
import { autostartDisable, autostartEnable, autostartIsEnabled, quickKeyRefusal } from '../bridge/shell';
import { createStore, type Store } from '../store/create-store';
import { failureText } from '../store/failure-text';
import type { Config } from '../store/records';
import { keyToAccelerator, type KeyPress } from './key-accelerator';

export interface SettingsState {
  open: boolean;
  autostartEnabled: boolean;
  autostartBusy: boolean;
  autostartError: string;
  recording: boolean;
  hotkeyError: string;
}

export const AUTOSTART_QUERY_FAILED = '自動起動の状態を確認できません';
export const AUTOSTART_CHANGE_FAILED = '自動起動を変更できませんでした';
export const NEEDS_MODIFIER = 'Ctrl / Shift / Alt と組み合わせてください';
export const UNSUPPORTED_KEY = 'このキーは呼び出しに使えません';
export const RECORDING_NOTE = 'Ctrl / Shift / Alt との組み合わせのみ登録できます。Esc で中止。';

/** The settings the card reads and changes. */
export interface SettingsAccess {
  quickKey(): string;
  setConfig(partial: Partial<Config>): void;
}

export interface SettingsController {
  state: Store<SettingsState>;
  setOpen(open: boolean): void;
  toggleAutostart(): Promise<void>;
  toggleRecording(): void;
  /** A key press on the hotkey chip while recording; its default is the caller's to suppress. */
  recordKey(press: KeyPress): Promise<void>;
}

export function createSettingsController(settings: SettingsAccess): SettingsController {
  const state = createStore<SettingsState>({
    open: false,
    autostartEnabled: false,
    autostartBusy: false,
    autostartError: '',
    recording: false,
    hotkeyError: '',
  });

  // A stored key the back end refused at start is shown as a refused recording would be.
  const showStartupRefusal = () =>
    quickKeyRefusal()
      .then((refusal) => {
        if (typeof refusal === 'string' && refusal && !state.get().hotkeyError) state.set({ hotkeyError: refusal });
      })
      .catch(() => {});

  const queryAutostart = () =>
    autostartIsEnabled().then((enabled) => state.set({ autostartEnabled: enabled === true }));

  async function register(accelerator: string) {
    const previous = settings.quickKey();
    state.set({ hotkeyError: '' });
    try {
      await setQuickShortcut(accelerator);
      settings.setConfig({ quickKey: accelerator });
      state.set({ recording: false });
    } catch (thrown) {
      // The back end kept the old shortcut; the setting says so too, and the
      // recorder stays on so the next press is tried at once.
      settings.setConfig({ quickKey: previous });
      state.set({ hotkeyError: failureText(thrown) });
    }
  }

  return {
    state,
    setOpen(open) {
      if (open === state.get().open) return;
      state.set({ open });
      if (!open) return;
      queryAutostart().catch(() => state.set({ autostartError: AUTOSTART_QUERY_FAILED }));
      void showStartupRefusal();
    },
    async toggleAutostart() {
      if (state.get().autostartBusy) return;
      state.set({ autostartBusy: true, autostartError: '' });
      try {
        await (state.get().autostartEnabled ? autostartDisable() : autostartEnable());
        await queryAutostart();
      } catch {
        state.set({ autostartError: AUTOSTART_CHANGE_FAILED });
      } finally {
        state.set({ autostartBusy: false });
      }
    },
    toggleRecording() {
      state.set({ recording: !state.get().recording, hotkeyError: '' });
    },
    async recordKey(press) {
      if (!state.get().recording) return;
      if (press.key === 'Escape') return state.set({ recording: false, hotkeyError: '' });
      const result = keyToAccelerator(press);
      if (result.kind === 'ok') return register(result.accelerator);
      if (result.kind === 'needs-modifier') state.set({ hotkeyError: NEEDS_MODIFIER });
      if (result.kind === 'unsupported') state.set({ hotkeyError: UNSUPPORTED_KEY });
    },
  };
}
