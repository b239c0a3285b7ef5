import { expect, it } from 'vitest';
import { keyToAccelerator, type KeyConversion } from './key-accelerator';
import { keyPress } from '../testing/key-press';

const press = keyPress;
const ok = (accelerator: string): KeyConversion => ({ kind: 'ok', accelerator });
const NEEDS: KeyConversion = { kind: 'needs-modifier' };
const UNSUPPORTED: KeyConversion = { kind: 'unsupported' };
const WAIT: KeyConversion = { kind: 'modifier-only' };

// [what, key, code, modifiers (c=Ctrl s=Shift a=Alt m=Super), expected]
const table: Array<[string, string, string, string, KeyConversion]> = [
  ['Ctrl+Alt+K', 'k', 'KeyK', 'ca', ok('Ctrl+Alt+K')],
  ['modifier order is fixed', 'K', 'KeyK', 'msac', ok('Ctrl+Shift+Alt+Super+K')],
  ['Shift alone is a modifier', 'A', 'KeyA', 's', ok('Shift+A')],
  ['a letter without modifier', 'a', 'KeyA', '', NEEDS],
  ['digit', '1', 'Digit1', 'c', ok('Ctrl+1')],
  ['F1', 'F1', 'F1', 'a', ok('Alt+F1')],
  ['F24', 'F24', 'F24', 'c', ok('Ctrl+F24')],
  ['F-key without modifier', 'F5', 'F5', '', NEEDS],
  ['Space', ' ', 'Space', 'cs', ok('Ctrl+Shift+Space')],
  ['Enter', 'Enter', 'Enter', 'c', ok('Ctrl+Enter')],
  ...(
    [
      ['Backquote', '`'],
      ['Minus', '-'],
      ['Equal', '='],
      ['BracketLeft', '['],
      ['BracketRight', ']'],
      ['Semicolon', ';'],
      ['Quote', "'"],
      ['Comma', ','],
      ['Period', '.'],
      ['Slash', '/'],
    ] as const
  ).map(([code, main]): [string, string, string, string, KeyConversion] => [`code ${code}`, main, code, 'c', ok(`Ctrl+${main}`)]),
  ['Control pressed alone', 'Control', 'ControlLeft', 'c', WAIT],
  ['Shift pressed alone', 'Shift', 'ShiftRight', 's', WAIT],
  ['Alt pressed alone', 'Alt', 'AltLeft', 'a', WAIT],
  ['Meta pressed alone', 'Meta', 'MetaLeft', 'm', WAIT],
  ['AltGraph pressed alone', 'AltGraph', 'AltRight', '', WAIT],
  ['Super as some Linux desktops name it', 'Super', 'MetaLeft', 'm', WAIT],
  ['backslash', '\\', 'Backslash', 'c', UNSUPPORTED],
  ['Tab', 'Tab', 'Tab', 'c', UNSUPPORTED],
  ['Backspace', 'Backspace', 'Backspace', 'c', UNSUPPORTED],
  ['arrow', 'ArrowUp', 'ArrowUp', 'c', UNSUPPORTED],
  ['Home', 'Home', 'Home', 'c', UNSUPPORTED],
  ['media key', 'MediaPlayPause', 'MediaPlayPause', 'c', UNSUPPORTED],
  ['Escape is handled before conversion, and alone is no main key', 'Escape', 'Escape', 'c', UNSUPPORTED],
  ['unsupported wins over a missing modifier', 'Tab', 'Tab', '', UNSUPPORTED],
  ['F25 does not exist', 'F25', 'F25', 'c', UNSUPPORTED],
  // Layouts where the physical key and its character disagree: the code decides.
  ['JIS: the Quote position types a colon', ':', 'Quote', 'c', ok("Ctrl+'")],
  ['JIS: Shift+2 types a double quote', '"', 'Digit2', 'cs', ok('Ctrl+Shift+2')],
  ['JIS: Shift+7 types an apostrophe', "'", 'Digit7', 'cs', ok('Ctrl+Shift+7')],
  ['JIS: the @ key sits on BracketLeft', '@', 'BracketLeft', 'c', ok('Ctrl+[')],
  ['JIS: the yen key has no code of its own here', '¥', 'IntlYen', 'c', UNSUPPORTED],
  ['JIS: the ro key types a backslash', '\\', 'IntlRo', 'c', UNSUPPORTED],
  ['JIS: kana mode still names the physical letter', 'の', 'KeyK', 'ca', ok('Ctrl+Alt+K')],
  ['AZERTY: A sits where Q is', 'a', 'KeyQ', 'c', ok('Ctrl+Q')],
  ['AZERTY: the digit row types symbols', '&', 'Digit1', 'c', ok('Ctrl+1')],
  ['Dvorak: the Q position types an apostrophe', "'", 'KeyQ', 'c', ok('Ctrl+Q')],
  ['German: Z and Y swapped', 'z', 'KeyY', 'c', ok('Ctrl+Y')],
  // No usable code: the character decides.
  ['no code, a lower-case letter', 'k', '', 'c', ok('Ctrl+K')],
  ['no code, a digit', '7', '', 'c', ok('Ctrl+7')],
  ['keypad digit', '5', 'Numpad5', 'c', ok('Ctrl+5')],
  ['keypad Enter', 'Enter', 'NumpadEnter', 'c', ok('Ctrl+Enter')],
  ['no code, a function key', 'F3', 'Unidentified', 'a', ok('Alt+F3')],
  ['no code, a blank', ' ', '', 'c', ok('Ctrl+Space')],
  ['no code, punctuation', '/', 'NumpadDivide', 'c', ok('Ctrl+/')],
  ['no code, a non-ASCII letter', 'é', '', 'c', UNSUPPORTED],
  ['no code, a full-width letter', 'Ｋ', '', 'c', UNSUPPORTED],
  ['no code, keypad plus', '+', 'NumpadAdd', 'c', UNSUPPORTED],
];

it.each(table)('%s', (_what, key, code, mods, expected) => {
  expect(keyToAccelerator(press(key, code, mods))).toEqual(expected);
});
