import { describe, expect, it } from 'vitest';
import { keyPress } from '../testing/key-press';
import { isSearchKey } from './search-key';

describe('the search key', () => {
  // key, code, modifiers, opens
  const presses: Array<[string, string, string, boolean]> = [
    ['F', 'KeyF', 'cs', true],
    ['f', 'KeyF', 'cs', true],
    ['F', 'KeyU', 'cs', true], // a layout with F elsewhere: the letter counts
    ['U', 'KeyF', 'cs', false],
    ['А', 'KeyF', 'cs', true], // no Latin letter on the key: the physical key counts
    ['f', 'KeyF', 'c', false],
    ['F', 'KeyF', 's', false],
    ['F', 'KeyF', 'csa', false],
    ['F', 'KeyF', 'csm', false],
  ];
  it.each(presses)('%s (%s) with %j opens the card: %s', (key, code, mods, opens) => {
    expect(isSearchKey(keyPress(key, code, mods))).toBe(opens);
  });
});
