import { afterEach, expect, it, vi } from 'vitest';
import { startStore, useFakeClock } from '../testing/store-harness';
import { wireDocument } from './document-wiring';

useFakeClock(Date.parse('2025-07-09T12:00:00.000Z'));

// Just enough of a document for the wiring: the root's attributes and the listeners.
function stubDocument() {
  const attributes = new Map<string, string>();
  const listeners = new Map<string, (event: unknown) => void>();
  vi.stubGlobal('document', {
    documentElement: { setAttribute: (name: string, value: string) => attributes.set(name, value) },
    addEventListener: (type: string, listener: (event: unknown) => void) => listeners.set(type, listener),
    removeEventListener: (type: string) => listeners.delete(type),
  });
  return { attributes, listeners };
}

afterEach(() => {
  vi.unstubAllGlobals();
});

it('switches the theme attribute live with the setting and stops when unwired', async () => {
  const { attributes, listeners } = stubDocument();
  const { store } = await startStore({ config: { theme: 'dark' } });
  const unwire = wireDocument(store);
  expect(attributes.get('data-theme')).toBe('dark');
  store.setConfig({ theme: 'light' });
  expect(attributes.get('data-theme')).toBe('light');
  store.setConfig({ theme: 'sepia' as never });
  expect(attributes.get('data-theme')).toBe('light');
  store.setConfig({ theme: 'dark' });
  expect(attributes.get('data-theme')).toBe('dark');
  unwire();
  store.setConfig({ theme: 'light' });
  expect(attributes.get('data-theme')).toBe('dark');
  expect([...listeners.keys()]).toEqual([]);
});

it.each([
  ['files', ['Files'], true],
  ['files among other kinds', ['text/uri-list', 'Files'], true],
  ['text', ['text/plain', 'text/html'], false],
  ['nothing readable', [], false],
])('cancels the default of drag-over and drop only for drags that carry files (%s)', async (_what, types, cancelled) => {
  const { listeners } = stubDocument();
  const { store } = await startStore();
  wireDocument(store);
  for (const type of ['dragover', 'drop']) {
    const preventDefault = vi.fn();
    listeners.get(type)!({ dataTransfer: { types }, preventDefault });
    expect(preventDefault).toHaveBeenCalledTimes(cancelled ? 1 : 0);
  }
});
