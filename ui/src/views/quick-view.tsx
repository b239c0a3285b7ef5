// Mount point of the quick input view, shown in the "quick" window.
export function QuickView() {
  return <p class="view-placeholder">クイック入力 — 準備中</p>;
}
