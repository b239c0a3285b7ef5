// Mount point of the memo board (BOARD mode).
export function BoardView() {
  return <p class="view-placeholder">BOARD — 準備中</p>;
}
