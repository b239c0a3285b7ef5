// The last failed write, on one line under the title bar, until dismissed or
// replaced. The frame holds it in an alert region that is always there.
export function StorageAlert({ message, onClose }: { message: string; onClose: () => void }) {
  return (
    <div class="storage-alert">
      <span class="storage-alert-text" title={message}>
        {message}
      </span>
      <button type="button" class="storage-alert-close" aria-label="閉じる" onClick={onClose}>
        ×
      </button>
    </div>
  );
}
