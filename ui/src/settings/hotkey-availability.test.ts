import { afterEach, describe, expect, it } from 'vitest';
import { setBridge } from '../bridge/bridge';
import { createFakeBridge } from '../testing/fake-bridge';
import { hotkeyNotice, loadHotkeyReach } from './hotkey-availability';

afterEach(() => setBridge(undefined));

describe('hotkey availability notice', () => {
  it.each([
    ['everywhere', 'everywhere', false],
    ['portal', 'portal', false],
    ['limited', 'limited', true],
    ['wayland', null, false], // an answer it does not know
  ])('shell answers %s', async (answer, reach, shown) => {
    setBridge(createFakeBridge({ hotkeyReach: answer }));
    expect(await loadHotkeyReach()).toBe(reach);
    expect(hotkeyNotice(reach as never) !== null).toBe(shown);
  });

  it('says nothing when the shell cannot tell', async () => {
    const fake = createFakeBridge({ hotkeyReach: 'limited' });
    fake.fail('hotkeys:reach', 'no such operation');
    setBridge(fake);
    expect(await loadHotkeyReach()).toBeNull();
    setBridge(undefined);
    expect(await loadHotkeyReach()).toBeNull();
    expect(hotkeyNotice(null)).toBeNull();
  });

  it('is one line that asks for the command to be bound', () => {
    const text = hotkeyNotice('limited')!;
    expect(text).not.toContain('\n');
    expect(text).toContain('キーボード設定');
  });
});
