// Stands in for the whole surface while the privacy lock is on.
export function LockPanel({ onUnlock }: { onUnlock: () => void }) {
  return (
    <div class="lock-panel" data-drag-region>
      <div class="lock-mark" data-drag-region>
        <span class="lock-dot" data-drag-region aria-hidden="true">
          ●
        </span>
      </div>
      <h1 class="lock-heading" data-drag-region>
        TESSARINDO LOCKED
      </h1>
      <p class="lock-line" data-drag-region>
        ボード・タスク・会話を隠しています
      </p>
      <button type="button" class="lock-show" onClick={onUnlock}>
        内容を表示
      </button>
      <p class="lock-hint" data-drag-region>
        Ctrl + Shift + L
      </p>
    </div>
  );
}
