// The quick input window: a target switch, one input line, the due preview
// or a message, and the key help. Enter files the line, Tab switches the
// target, Esc closes.
import { useEffect, useLayoutEffect, useMemo, useRef } from 'preact/hooks';
import { onQuickOpen, onWindowFocus } from '../bridge/events';
import { FieldHint, spokenHint } from '../frame/field-hint';
import { describeDue, parseTaskPhrase } from '../phrase';
import { repeatLabel } from '../repeat/rule';
import { createQuickEntry, type QuickEntry, type QuickState, type QuickTarget } from './quick-entry';
import { useSelector } from '../store/use-store';
import './quick.css';

/** The second try at the focus, for a window manager that hands it over late. */
export const FOCUS_RETRY_MS = 30;
/** After the window's focus, when the input takes the focus anew for the screen reader. */
const ANNOUNCE_FOCUS_MS = [250, 1_000];

const PLACEHOLDER: Record<QuickTarget, string> = {
  task: 'タスクを追加… (明日15時 打ち合わせ)',
  memo: 'メモへ1行追記…',
};

/** "期限: {label}" for a task line that names a due date, else null. */
export function duePreview(target: QuickTarget, text: string, now: Date = new Date()): string | null {
  if (target !== 'task') return null;
  const parsed = parseTaskPhrase(text, now);
  if (parsed.due === undefined) return null;
  const label = `期限: ${describeDue(parsed.due, now, parsed.dueTime, parsed.dueTime === undefined).label}`;
  const repeat = repeatLabel(parsed.repeat);
  return repeat ? `${label} ↻ ${repeat}` : label;
}

/** The flash, else the error, else the due preview or the hint. The flash and
 * the error come in live regions that are always there, so they are read out. */
function StatusLine({ state }: { state: QuickState }) {
  const preview = duePreview(state.target, state.text);
  const error = !state.flash && state.error;
  return (
    <span class="quick-status">
      <span role="status">{state.flash && <span class="quick-flash">{state.flash}</span>}</span>
      <span role="alert">
        {error && (
          <span class="quick-error" title={error}>
            {error}
          </span>
        )}
      </span>
      {!state.flash &&
        !error &&
        (preview ? <span class="quick-due">{preview}</span> : <span class="quick-hint">Enter で追加</span>)}
    </span>
  );
}

export function QuickView({ entry: given }: { entry?: QuickEntry } = {}) {
  const entry = useMemo(() => given ?? createQuickEntry(), [given]);
  const state = useSelector(entry.state, (s) => s);
  const input = useRef<HTMLInputElement>(null);

  // Keys typed the moment the window appears must land in the input: it takes
  // the focus as soon as the opening is handled, and once more a little later.
  const focusInput = () => {
    const el = input.current;
    // A filing from before the opening still runs: the input waits for it.
    if (!el || entry.state.get().busy) return;
    el.disabled = false;
    el.focus();
  };
  useEffect(
    () =>
      onQuickOpen(() => {
        entry.open();
        focusInput();
        setTimeout(focusInput, FOCUS_RETRY_MS);
      }),
    [entry],
  );
  // The input kept the focus while the window was hidden, so the window's
  // showing moves no focus in the document, and a screen reader rests on the
  // web view's container ("unavailable"), which the toolkit reports focused
  // a moment after the window, later still on a busy machine. Taken anew
  // after that, the focus is announced: the reader lands on the input and
  // says its name. Once a key is pressed the user is past the landing, and
  // the focus is left alone (a blur would end an input-method composition).
  useEffect(() => {
    const timers: Array<ReturnType<typeof setTimeout>> = [];
    let typed = false;
    const onKey = () => void (typed = true);
    document.addEventListener('keydown', onKey, true);
    const stop = onWindowFocus((focused) => {
      timers.splice(0).forEach(clearTimeout);
      typed = false;
      if (!focused) return;
      for (const delay of ANNOUNCE_FOCUS_MS) {
        timers.push(
          setTimeout(() => {
            const el = input.current;
            if (typed || !el || document.activeElement !== el || entry.state.get().busy) return;
            el.blur();
            focusInput();
          }, delay),
        );
      }
    });
    return () => {
      timers.forEach(clearTimeout);
      document.removeEventListener('keydown', onKey, true);
      stop();
    };
  }, [entry]);
  // While free, the input stays the document's focused element, hidden or
  // not, so the web view hands the keys to it the moment the window shows.
  useLayoutEffect(() => {
    if (!state.busy) focusInput();
  }, [state.openings, state.busy]);

  const onKeyDown = (e: KeyboardEvent) => {
    if (e.key === 'Enter') {
      // Enter that confirms an input-method composition belongs to the composition.
      if (e.isComposing || e.keyCode === 229) return;
      e.preventDefault();
      void entry.submit();
    } else if (e.key === 'Escape') {
      e.preventDefault();
      entry.close();
    } else if (e.key === 'Tab') {
      e.preventDefault();
      entry.toggleTarget();
    }
  };

  const targetButton = (target: QuickTarget, label: string) => (
    <button
      type="button"
      tabIndex={-1}
      class={`quick-target${state.target === target ? ' is-active' : ''}`}
      aria-pressed={state.target === target}
      // The input keeps the focus, so typing goes on after a click.
      onMouseDown={(e) => e.preventDefault()}
      onClick={() => {
        entry.setTarget(target);
        input.current?.focus();
      }}
    >
      {label}
    </button>
  );

  return (
    <div class={`quick-panel${state.flash ? ' is-flashing' : ''}`}>
      <div class="quick-row">
        <div class="quick-targets" role="group" aria-label="追加先">
          {targetButton('task', 'タスク')}
          {targetButton('memo', 'メモ')}
        </div>
        <FieldHint hint={PLACEHOLDER[state.target]} empty={state.text === ''}>
          <input
            ref={input}
            class="quick-input"
            type="text"
            aria-label="クイック入力"
            spellcheck={false}
            autocomplete="off"
            placeholder={spokenHint(PLACEHOLDER[state.target])}
            value={state.text}
            disabled={state.busy}
            onInput={(e) => entry.setText(e.currentTarget.value)}
            onKeyDown={onKeyDown}
          />
        </FieldHint>
      </div>
      <div class="quick-foot">
        <StatusLine state={state} />
        <span class="quick-keys">
          <kbd>Tab</kbd> 宛先切替 <kbd>Esc</kbd> 閉じる
        </span>
      </div>
    </div>
  );
}
