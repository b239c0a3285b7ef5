// Turns a key press into accelerator text ("Ctrl+Alt+K") for the quick-input
// hotkey. The physical key decides first, so a layout that moves letters or
// punctuation (JIS, AZERTY, Dvorak) still names the key the back end will
// grab; the key's character is only the fallback when the code says nothing.

/** The parts of a keyboard event the conversion reads. */
export interface KeyPress {
  key: string;
  code: string;
  ctrlKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
  metaKey: boolean;
}

export type KeyConversion =
  | { kind: 'ok'; accelerator: string }
  | { kind: 'needs-modifier' }
  | { kind: 'unsupported' }
  | { kind: 'modifier-only' };

// Linux reports the Windows key as "Meta", or on some desktops as "Super",
// "Hyper" or "OS"; all of them are modifiers here.
const MODIFIER_KEYS = new Set(['Control', 'Shift', 'Alt', 'Meta', 'AltGraph', 'Super', 'Hyper', 'OS']);

const PUNCTUATION_CODES: Record<string, string> = {
  Backquote: '`',
  Minus: '-',
  Equal: '=',
  BracketLeft: '[',
  BracketRight: ']',
  Semicolon: ';',
  Quote: "'",
  Comma: ',',
  Period: '.',
  Slash: '/',
};
const PUNCTUATION = new Set(Object.values(PUNCTUATION_CODES));

const FUNCTION_KEY = /^F([1-9]|1[0-9]|2[0-4])$/;

function fromCode(code: string): string | null {
  const letter = /^Key([A-Z])$/.exec(code);
  if (letter) return letter[1];
  const digit = /^Digit([0-9])$/.exec(code);
  if (digit) return digit[1];
  if (FUNCTION_KEY.test(code)) return code;
  if (code === 'Space' || code === 'Enter') return code;
  return PUNCTUATION_CODES[code] ?? null;
}

function fromKey(key: string): string | null {
  if (/^[A-Za-z]$/.test(key)) return key.toUpperCase();
  if (/^[0-9]$/.test(key) || FUNCTION_KEY.test(key)) return key;
  if (key === ' ') return 'Space';
  if (key === 'Enter') return 'Enter';
  return PUNCTUATION.has(key) ? key : null;
}

export function keyToAccelerator(press: KeyPress): KeyConversion {
  const modifiers = [
    press.ctrlKey && 'Ctrl',
    press.shiftKey && 'Shift',
    press.altKey && 'Alt',
    press.metaKey && 'Super',
  ].filter((m): m is string => !!m);
  if (MODIFIER_KEYS.has(press.key)) return { kind: 'modifier-only' };
  const main = fromCode(press.code) ?? fromKey(press.key);
  if (main === null) return { kind: 'unsupported' };
  if (modifiers.length === 0) return { kind: 'needs-modifier' };
  return { kind: 'ok', accelerator: [...modifiers, main].join('+') };
}
