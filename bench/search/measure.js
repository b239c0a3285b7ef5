// Keystrokes in the search card timed inside the document, next to a plain
// `indexOf` scan of the same text as the floor. One expression: an async
// function of the typed queries (each typed one character at a time) and
// two texts of the same kind and length, one to paste, one for the floor,
// answering
// { first, longestFrame, keys: [ms…], painted: [ms…], floor: [ms…], paste, pasteFloor, results, found }.
//
// first: from the first opening after start until every page is folded
//   (a slice per frame) and the results of a query typed at once are
//   complete; longestFrame: the longest gap between frames meanwhile.
// keys: from setting the input's value until the results are in the
//   document and laid out; painted: until the frame showing them is painted.
// floor: for the same queries, `indexOf` over every page text, page name
//   and task title as stored, nothing else.
// paste: a long text set into the search input; pasteFloor: the other
//   text set into the same input without telling the card, laid out
//   (another text, as the engine keeps the shapes of text it has laid out).
(async function searchSpeed(queries, pasted, other) {
  const $ = (selector) => document.querySelector(selector);
  // A task, not a timer: no clamping, and Preact has rendered by then.
  const tick = () =>
    new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve();
      channel.port2.postMessage(0);
    });
  const settle = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 10)));
  const until = async (check) => {
    for (let i = 0; i < 500 && !check(); i++) await settle();
    if (!check()) throw new Error('the search card did not open');
  };

  const bridge = window.__tessarindo;
  const [pages, index, tasks] = await Promise.all([
    bridge.invoke('load_boards', {}),
    bridge.invoke('load_memo_index', {}),
    bridge.invoke('load_tasks', {}),
  ]);
  const texts = [
    ...pages.map((p) => p.content),
    ...index.memos.map((m) => m.name),
    ...tasks.map((t) => t.title),
  ];
  let found = 0; // read at the end, so the scans cannot be left out
  const scan = (query) => {
    const start = performance.now();
    for (const text of texts) if (text.indexOf(query) !== -1) found++;
    return performance.now() - start;
  };

  let input = null;
  // Two figures per keystroke: until the results are in the document and
  // laid out (Preact renders in a microtask the input handler queued, before
  // this function's own), and until the frame showing them has been painted
  // (a task posted from the next animation frame runs after its paint).
  const type = async (value) => {
    const start = performance.now();
    input.value = value;
    input.dispatchEvent(new Event('input', { bubbles: true }));
    await null;
    void document.body.offsetHeight;
    const laidOut = performance.now() - start;
    await new Promise((resolve) => requestAnimationFrame(() => tick().then(resolve)));
    return [laidOut, performance.now() - start];
  };

  const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
  const opened = performance.now();
  $('button[aria-label="すべてのページとタスクを検索"]').click();
  await tick();
  input = $('.search-input');
  if (!input) await until(() => (input = $('.search-input')));
  await type(queries[0]);
  let longestFrame = 0;
  for (let last = performance.now(); $('.search-results').getAttribute('aria-busy') === 'true'; ) {
    await frame();
    const now = performance.now();
    longestFrame = Math.max(longestFrame, now - last);
    last = now;
  }
  const first = performance.now() - opened;
  await type('');
  await settle();

  const keys = [];
  const painted = [];
  const floor = [];
  for (const query of queries) {
    for (let n = 1; n <= query.length; n++) {
      const [laidOut, shown] = await type(query.slice(0, n));
      keys.push(laidOut);
      painted.push(shown);
      floor.push(scan(query.slice(0, n)));
      await settle();
    }
    await type('');
    await settle();
  }
  // The floor: the other text set into the same input, no search run.
  const start = performance.now();
  input.value = other;
  void document.body.offsetHeight;
  const pasteFloor = performance.now() - start;
  input.value = '';
  await settle();
  const [paste] = await type(pasted);
  const results = document.querySelectorAll('.search-item').length;
  await type('');
  return { first, longestFrame, keys, painted, floor, paste, pasteFloor, results, found };
})
