import { describe, expect, it } from 'vitest';
import { mergeConfig } from './config-merge';
import { CONFIG_DEFAULTS, type Config } from './records';

const config = (extra: Record<string, unknown> = {}) => ({ ...CONFIG_DEFAULTS, ...extra }) as Config;

describe('settings changed elsewhere', () => {
  it.each<[string, Record<string, unknown>, Config, Record<string, unknown>, Record<string, unknown>]>([
    ['a new value there takes effect', { theme: 'light' }, config(), { theme: 'dark' }, { theme: 'dark' }],
    ['a value changed here stays', { opacity: 100 }, config({ opacity: 70 }), { opacity: 90 }, { opacity: 70 }],
    ['an unknown key there stays', {}, config(), { dataDir: '/srv/memo' }, { dataDir: '/srv/memo' }],
    ['an unknown key dropped there goes', { extra: 1 }, config({ extra: 1 }), {}, { extra: undefined }],
    ['a key dropped there falls back to its default', { theme: 'dark' }, config({ theme: 'dark' }), {}, { theme: 'light' }],
  ])('%s', (_, base, mine, disk, expected) => {
    const merged = mergeConfig(base, mine, disk);
    for (const [key, value] of Object.entries(expected)) expect(merged[key]).toEqual(value);
    expect(merged.quickKey).toBe(CONFIG_DEFAULTS.quickKey);
  });
});
