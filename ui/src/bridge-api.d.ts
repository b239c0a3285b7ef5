// The channel between this document and the native shell, as the shell's
// preload script defines it on `window.__tessarindo` before any page script
// runs. Only the program's own document in the "main" and "quick" windows
// gets it; every other page has no bridge at all.
//
// Drag regions: a primary-button press directly on an element carrying the
// attribute `data-drag-region` (not on a button, link or input inside it)
// starts moving the window; a double press toggles maximisation. The preload
// script implements this; the document only marks the elements.
//
// Every call resolves with the JSON result, or rejects with the failure
// message itself (a string, never an Error).

export interface PhysicalSize {
  width: number;
  height: number;
}

export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface OpenDialogOptions {
  multiple?: boolean;
  directory?: boolean; // folders are never offered; kept for clarity
  defaultPath?: string;
  title?: string;
  filters?: DialogFilter[];
}

/**
 * Built-in operations of the shell. They travel the same channel as the
 * commands (`invoke(op, args)`), under these names.
 *
 * | op                        | args                                  | result                  |
 * |---------------------------|---------------------------------------|-------------------------|
 * | "window:start_dragging"   | {}                                    | null                    |
 * | "window:toggle_maximize"  | {}                                    | null                    |
 * | "window:set_size"         | {width, height, physical: boolean}    | null, once applied      |
 * | "window:outer_size"       | {}                                    | PhysicalSize            |
 * | "window:scale_factor"     | {}                                    | number                  |
 * | "window:set_always_on_top"| {value: boolean}                      | null                    |
 * | "window:announce"         | {text}                                | null (said once)        |
 * | "event:listen"            | {event}                               | null                    |
 * | "event:unlisten"          | {event}                               | null                    |
 * | "event:emit"              | {event, payload}                      | null (to every window)  |
 * | "autostart:is_enabled"    | {}                                    | boolean                 |
 * | "autostart:enable"        | {}                                    | null                    |
 * | "autostart:disable"       | {}                                    | null                    |
 * | "dialog:open"             | OpenDialogOptions                     | string, string[] or null|
 * | "app:quit_ready"          | {}                                    | null                    |
 *
 * Window operations act on the calling document's own window.
 */
export type BuiltinOperation =
  | 'window:start_dragging'
  | 'window:toggle_maximize'
  | 'window:set_size'
  | 'window:outer_size'
  | 'window:scale_factor'
  | 'window:set_always_on_top'
  | 'window:announce'
  | 'event:listen'
  | 'event:unlisten'
  | 'event:emit'
  | 'autostart:is_enabled'
  | 'autostart:enable'
  | 'autostart:disable'
  | 'dialog:open'
  | 'app:quit_ready';

/**
 * Events the shell delivers to this document only (never broadcast):
 *  - "window:focus"  payload boolean: the own window gained (true) or lost (false) focus.
 *  - "window:pointer"  payload boolean: the pointer entered (true) or left (false) the own window.
 * Every other event is broadcast to every window. "app:quit" (payload null) is
 * sent before the program exits; a document that listens to it must answer with
 * "app:quit_ready" (the shell waits up to 1000 ms).
 */
export interface TessarindoBridge {
  /** The window label: "main" or "quick". Available synchronously at start. */
  readonly label: string;
  /** Invokes a command or a built-in operation. */
  invoke(cmd: string, args?: Record<string, unknown>): Promise<unknown>;
  /**
   * Calls `handler` for every delivery of `event` to this document; the
   * shell is told (event:listen) on the first handler of a name and
   * (event:unlisten) when the last one goes. Returns the unsubscribe function.
   */
  listen(event: string, handler: (payload: unknown) => void): () => void;
}

declare global {
  interface Window {
    __tessarindo?: TessarindoBridge;
  }
}
