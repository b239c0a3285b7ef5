// Timings of the TASK mode taken inside the document itself, so the same
// figures come from Chromium and from the program's own web engine. One
// expression: an async function of the number of runs that answers
// { render: [ms…], toggle: [ms…], rows } (medians are taken by the caller).
//
// render: "内容を表示" on the privacy lock creates the views anew; from that
//   click until the task rows are in the document and laid out (a long
//   list draws its first rows, and the rest in chunks right after).
// toggle: with every open row drawn (a long list draws its rows in chunks
//   right after the first ones), a click on an open task's check box until
//   the row has left the open list and the document is laid out again.
(async function tasksSpeed(runs) {
  const $ = (selector) => document.querySelector(selector);
  const settle = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 20)));
  const until = (check) =>
    new Promise((resolve) => {
      if (check()) return resolve();
      const watch = new MutationObserver(() => {
        if (!check()) return;
        watch.disconnect();
        resolve();
      });
      watch.observe(document.body, { childList: true, subtree: true, characterData: true, attributes: true });
    });
  /** Milliseconds from `act` until `check` holds, with layout done. */
  const time = async (act, check) => {
    const start = performance.now();
    const reached = until(check).then(() => {
      void document.body.offsetHeight;
      return performance.now() - start;
    });
    act();
    return reached;
  };

  const render = [];
  const toggle = [];
  for (let i = 0; i < runs; i++) {
    $('button[aria-label="内容を隠す"]').click();
    await until(() => $('.lock-show'));
    await settle();
    render.push(await time(() => $('.lock-show').click(), () => $('.tasks-view .task-list .task-row')));
    const open = Number(/未完了 (\d+) 件/.exec($('.tasks-view .task-summary').textContent)[1]);
    await until(() => document.querySelectorAll('.tasks-view .task-list .task-row').length === open);
    await settle();
    const row = $('.tasks-view .task-list .task-row');
    const id = row.dataset.id;
    toggle.push(
      await time(
        () => row.querySelector('.check').click(),
        () => !$(`.tasks-view .task-list .task-row[data-id="${id}"]`),
      ),
    );
    await settle();
  }
  return { render, toggle, rows: document.querySelectorAll('.tasks-view .task-row').length };
})
