// The text input that replaces a name while it is renamed. Enter commits
// (not while an input method is composing), Escape cancels, leaving commits.
import { useEffect, useRef } from 'preact/hooks';
import { useFocusReturn } from '../frame/focus-return';

interface Props {
  value: string;
  label: string;
  onInput(text: string): void;
  onCommit(): void;
  onCancel(): void;
}

export function RenameInput({ value, label, onInput, onCommit, onCancel }: Props) {
  const input = useRef<HTMLInputElement>(null);
  // Back to the rename button when done, so the keys go on in the panel.
  useFocusReturn(input);
  // Ending once: the blur that follows Enter or Escape must not commit again.
  const ended = useRef(false);
  const end = (commit: boolean) => {
    if (ended.current) return;
    ended.current = true;
    if (commit) onCommit();
    else onCancel();
  };
  useEffect(() => {
    input.current?.focus();
    input.current?.select();
  }, []);
  return (
    <input
      ref={input}
      class="rename-input"
      aria-label={label}
      value={value}
      onInput={(e) => onInput(e.currentTarget.value)}
      onClick={(e) => e.stopPropagation()}
      onKeyDown={(e) => {
        if (e.key === 'Enter' && !e.isComposing && e.keyCode !== 229) {
          e.preventDefault();
          end(true);
        } else if (e.key === 'Escape') {
          e.preventDefault();
          end(false);
        }
      }}
      onBlur={() => end(true)}
    />
  );
}
