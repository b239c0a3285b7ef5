// The writing surface: a transparent text input over the coloured rendering
// layer. Both share every text metric, so the caret and the selection of the
// input sit exactly on the drawn glyphs; the layer follows the input's scroll.
import type { Ref } from 'preact';
import { useImperativeHandle, useLayoutEffect, useRef } from 'preact/hooks';
import { drawLines } from './render-layer';

export interface EditorHandle {
  /** Focuses the input and selects the range, bringing it into view. */
  select(start: number, end: number): void;
}

interface Props {
  text: string;
  handle: Ref<EditorHandle>;
  onText(text: string): void;
  onFind(): void;
  onMenu(x: number, y: number, selected: string): void;
}

export const EDITOR_PLACEHOLDER = '# で見出し、- でタスク行。あとはそのまま書けます';

export function MemoEditor({ text, handle, onText, onFind, onMenu }: Props) {
  const input = useRef<HTMLTextAreaElement>(null);
  const layer = useRef<HTMLDivElement>(null);
  const shown = useRef<string[]>([]);

  const follow = () => {
    if (layer.current && input.current) layer.current.scrollTop = input.current.scrollTop;
  };

  useLayoutEffect(() => {
    shown.current = drawLines(layer.current!, shown.current, text);
    follow();
  }, [text]);

  // The layer leaves room for the input's scroll bar, so lines wrap at the same width.
  useLayoutEffect(() => {
    const area = input.current!;
    const fit = () => {
      layer.current!.style.right = `${area.offsetWidth - area.clientWidth}px`;
      follow();
    };
    fit();
    const observer = new ResizeObserver(fit);
    observer.observe(area);
    return () => observer.disconnect();
  }, []);

  useImperativeHandle(handle, () => ({
    select(start, end) {
      const area = input.current!;
      // Selection first: WebKit brings a text field's selection into view
      // when the field takes the focus, not when a script selects.
      area.setSelectionRange(start, end);
      area.focus();
      requestAnimationFrame(follow);
    },
  }));

  return (
    <div class="memo-editor">
      <div class="memo-layer memo-text" ref={layer} aria-hidden="true" />
      <textarea
        ref={input}
        class="memo-input memo-text"
        value={text}
        spellcheck={false}
        placeholder={EDITOR_PLACEHOLDER}
        onInput={(e) => onText(e.currentTarget.value)}
        onScroll={follow}
        onKeyDown={(e) => {
          if ((e.ctrlKey || e.metaKey) && !e.altKey && e.key.toLowerCase() === 'f') {
            e.preventDefault();
            onFind();
          }
        }}
        onContextMenu={(e) => {
          const area = e.currentTarget;
          const selected = area.value.slice(area.selectionStart, area.selectionEnd);
          if (selected.trim() === '') return;
          e.preventDefault();
          onMenu(e.clientX, e.clientY, selected);
        }}
      />
    </div>
  );
}
