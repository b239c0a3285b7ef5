// The benchmark's task list: 2,000 tasks, every other one done (recently,
// so the purge keeps them), a mix of due dates, times and priorities.
(function benchTasks(now) {
  const pad = (n) => String(n).padStart(2, '0');
  const day = (offset) => {
    const d = new Date(now + offset * 86400000);
    return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
  };
  const tasks = [];
  for (let i = 0; i < 2000; i++) {
    const hex = i.toString(16).padStart(12, '0');
    const task = { id: `00000000-0000-4000-8000-${hex}`, title: `タスク ${i + 1} の確認と連絡`, done: i % 2 === 1, order: i + 1 };
    if (task.done) task.doneAt = new Date(now - 3600000).toISOString();
    if (i % 3 !== 0) {
      task.due = day((i % 40) - 10);
      task.allDay = i % 5 !== 0;
      if (!task.allDay) task.dueTime = `${pad(8 + (i % 10))}:${pad((i * 5) % 60)}`;
    }
    if (i % 7 === 0) task.priority = 'high';
    tasks.push(task);
  }
  return tasks;
})
