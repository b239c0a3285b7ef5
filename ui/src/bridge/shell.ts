// Typed wrappers for the shell's built-in operations: the own window,
// autostart, the file-open dialog and the quit handshake.
import type { OpenDialogOptions, PhysicalSize } from '../bridge-api';
import { invoke } from './bridge';

export type { OpenDialogOptions, PhysicalSize };

export const startDragging = () => invoke<null>('window:start_dragging');
export const toggleMaximize = () => invoke<null>('window:toggle_maximize');
/** Resolves once the shell has applied the size. */
export const setWindowSize = (width: number, height: number, physical: boolean) =>
  invoke<null>('window:set_size', { width, height, physical });
export const outerSize = () => invoke<PhysicalSize>('window:outer_size');
export const scaleFactor = () => invoke<number>('window:scale_factor');
export const setAlwaysOnTop = (value: boolean) => invoke<null>('window:set_always_on_top', { value });
/** How much the window covers the desktop, 0 to 1 (drawn by the shell). */
export const setWindowOpacity = (value: number) => invoke<null>('window:set_opacity', { value });
/** Has the screen reader say `text` once, through the toolkit. */
export const announce = (text: string) => invoke<null>('window:announce', { text });

export const autostartIsEnabled = () => invoke<boolean>('autostart:is_enabled');
export const autostartEnable = () => invoke<null>('autostart:enable');
export const autostartDisable = () => invoke<null>('autostart:disable');

export const openDialog = (options: OpenDialogOptions) =>
  invoke<string | string[] | null>('dialog:open', { ...options });

/** Ends the program the way the tray menu's quit item does. */
export const quitApp = () => invoke<null>('app:quit');
/** Whether the desktop shows the tray icon (stock GNOME shows none). */
export const trayShown = () => invoke<boolean>('tray:shown');

/** Tells the shell that this document is ready for the program to exit. */
export const quitReady = () => invoke<null>('app:quit_ready');

/** Where the global hotkeys reach: everywhere (X session), through the desktop's
 *  shortcut portal, or only over the program's own windows ("limited"). */
export type HotkeyReach = 'everywhere' | 'portal' | 'limited';
export const hotkeyReach = () => invoke<HotkeyReach>('hotkeys:reach');

/** Why the stored quick-input key could not be registered at start, or null. */
export const quickKeyRefusal = () => invoke<string | null>('hotkeys:quick_refusal');

/** Shows the data folder in the desktop's file manager. */
export const openDataFolder = () => invoke<null>('folder:open_data');
