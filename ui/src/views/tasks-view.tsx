// Mount point of the task list (TASK mode).
export function TasksView() {
  return <p class="view-placeholder">TASK — 準備中</p>;
}
