// The one module that knows the shell's bridge object. Commands, built-in
// operations and events reach it only through the functions below, which the
// modules beside this one wrap with names and types.
import type { TessarindoBridge } from '../bridge-api';

export type { TessarindoBridge };

/** The failure every call gets when the document runs without the shell. */
export const NO_BRIDGE = 'バックエンドに接続されていません';

let replacement: TessarindoBridge | undefined;

/** Puts a bridge in place of the shell's (tests); `undefined` restores the shell's. */
export function setBridge(bridge: TessarindoBridge | undefined): void {
  replacement = bridge;
}

function current(): TessarindoBridge | undefined {
  if (replacement) return replacement;
  return typeof window === 'undefined' ? undefined : window.__tessarindo;
}

/** Invokes a command or a built-in operation; rejects with the failure message. */
export function invoke<T>(name: string, args: Record<string, unknown> = {}): Promise<T> {
  const bridge = current();
  if (!bridge) return Promise.reject(NO_BRIDGE);
  try {
    return bridge.invoke(name, args) as Promise<T>;
  } catch (thrown) {
    return Promise.reject(thrown);
  }
}

/** Listens to an event; returns the function that stops listening. */
export function listen(event: string, handler: (payload: unknown) => void): () => void {
  const bridge = current();
  return bridge ? bridge.listen(event, handler) : () => {};
}

/** The label of the window this document runs in ("main" without a shell). */
export function windowLabel(): string {
  return current()?.label ?? 'main';
}
