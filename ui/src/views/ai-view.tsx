// Mount point of the AI mode view.
export function AiView() {
  return <p class="view-placeholder">AI — 準備中</p>;
}
