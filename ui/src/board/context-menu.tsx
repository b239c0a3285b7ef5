// The menu a right click on selected editor text opens, or the Menu key or
// Shift+F10. It takes the focus on its first item; Up and Down (Home, End)
// move between the items, Enter or Space chooses, Escape or Tab closes it and
// the focus goes back to the editor.
import { useLayoutEffect, useRef } from 'preact/hooks';
import { useFocusReturn } from '../frame/focus-return';

interface Props {
  x: number;
  y: number;
  onTasks(): void;
  onAi(): void;
  onClose(): void;
}

export function ContextMenu({ x, y, onTasks, onAi, onClose }: Props) {
  const menu = useRef<HTMLDivElement>(null);
  useFocusReturn(menu);
  useLayoutEffect(() => {
    menu.current?.querySelector<HTMLElement>('[role="menuitem"]')?.focus({ preventScroll: true });
  }, []);

  const onKeyDown = (e: KeyboardEvent) => {
    const items = [...(menu.current?.querySelectorAll<HTMLElement>('[role="menuitem"]') ?? [])];
    const at = items.indexOf(document.activeElement as HTMLElement);
    const go = (k: number) => {
      e.preventDefault();
      items[(k + items.length) % items.length]?.focus();
    };
    if (e.key === 'ArrowDown') go(at + 1);
    else if (e.key === 'ArrowUp') go(at - 1);
    else if (e.key === 'Home') go(0);
    else if (e.key === 'End') go(items.length - 1);
    else if (e.key === 'Escape' || e.key === 'Tab') {
      e.preventDefault();
      e.stopPropagation();
      onClose();
    }
  };

  return (
    <div
      ref={menu}
      class="board-menu"
      role="menu"
      aria-label="選択したテキスト"
      style={{ left: `${x}px`, top: `${y}px` }}
      onKeyDown={onKeyDown}
      onFocusOut={(e) => {
        if (!menu.current?.contains(e.relatedTarget as Node | null)) onClose();
      }}
    >
      <button type="button" role="menuitem" tabIndex={-1} onClick={onTasks}>
        タスクに変換
      </button>
      <button type="button" role="menuitem" tabIndex={-1} onClick={onAi}>
        AIに渡す
      </button>
    </div>
  );
}
