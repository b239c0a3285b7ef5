// The menu a right click on selected editor text opens.

interface Props {
  x: number;
  y: number;
  onTasks(): void;
  onAi(): void;
}

export function ContextMenu({ x, y, onTasks, onAi }: Props) {
  return (
    <div class="board-menu" role="menu" style={{ left: `${x}px`, top: `${y}px` }}>
      <button role="menuitem" onClick={onTasks}>
        タスクに変換
      </button>
      <button role="menuitem" onClick={onAi}>
        AIに渡す
      </button>
    </div>
  );
}
