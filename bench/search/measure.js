// Keystrokes in the search card timed inside the document, next to a plain
// `indexOf` scan of the same text as the floor. One expression: an async
// function of the typed queries (each typed one character at a time) and
// one pasted text, answering
// { first, keys: [ms…], floor: [ms…], paste, pasteFloor, results, found }.
//
// first: the card opened and a query typed at once after start, when the
//   folded copy of every page is still to be made.
// keys: from setting the input's value until the results are in the
//   document and laid out.
// floor: for the same queries, `indexOf` over every page text, page name
//   and task title as stored, nothing else.
(async function searchSpeed(queries, pasted) {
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
  const type = async (value) => {
    const start = performance.now();
    input.value = value;
    input.dispatchEvent(new Event('input', { bubbles: true }));
    await tick();
    void document.body.offsetHeight;
    return performance.now() - start;
  };

  $('button[aria-label="すべてのページとタスクを検索"]').click();
  await tick();
  input = $('.search-input');
  if (!input) await until(() => (input = $('.search-input')));
  const first = await type(queries[0]);
  await type('');
  await settle();

  const keys = [];
  const floor = [];
  for (const query of queries) {
    for (let n = 1; n <= query.length; n++) {
      keys.push(await type(query.slice(0, n)));
      floor.push(scan(query.slice(0, n)));
      await settle();
    }
    await type('');
    await settle();
  }
  const paste = await type(pasted);
  const pasteFloor = scan(pasted);
  const results = document.querySelectorAll('.search-item').length;
  await type('');
  return { first, keys, floor, paste, pasteFloor, results, found };
})
