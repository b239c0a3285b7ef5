// Keystroke cost on the memo board, measured inside the page (Chromium or the
// program's own web view). `arguments`: the number of page lines and of
// keystrokes. The page text is replaced by that many lines, then each
// keystroke inserts one character in the middle line through the engine's own
// editing (as typing does). "laidOut" is until the editor has taken the change
// and the engine has laid the page out again; "painted" is until the frame
// after it has been drawn (each keystroke starts at the top of a frame). The
// floor is the same keystroke, measured the same two ways, in a bare text
// field of the same size and font outside the board. Resolves with
// milliseconds {lines, laidOut, painted, floorLaidOut, floorPainted}, each
// {median, p95, max}.
(async function boardKeystroke(lines, rounds) {
  const content = document.querySelector('.cm-content');
  const view = content.cmTile.root.view;
  const nextFrame = () => new Promise((r) => requestAnimationFrame(() => r()));
  const painted = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));

  const kinds = ['# 見出し', '- 買い物 牛乳と卵', '- [ ] 箱', '> 引用', '本文の行です。吾輩は猫である。名前はまだ無い。'];
  const text = Array.from({ length: lines }, (_, i) => `${kinds[i % kinds.length]} ${i}`).join('\n');
  const middle = text.split('\n').slice(0, Math.floor(lines / 2)).join('\n').length + 3;

  async function measure(field, insert, layout) {
    const laidOut = [];
    const drawn = [];
    for (let i = 0; i < rounds; i++) {
      await nextFrame();
      const start = performance.now();
      insert();
      // The editor reads the change in a microtask; then the layout is forced.
      await Promise.resolve();
      layout();
      laidOut.push(performance.now() - start);
      await painted();
      drawn.push(performance.now() - start);
    }
    return { laidOut, drawn, field };
  }

  view.focus();
  view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: text }, selection: { anchor: middle } });
  await painted();
  view.dispatch({ selection: { anchor: middle }, scrollIntoView: true });
  await painted();
  const editor = await measure(
    view,
    () => document.execCommand('insertText', false, 'あ'),
    () => void content.getBoundingClientRect().height,
  );

  const bare = document.createElement('textarea');
  const box = view.scrollDOM.getBoundingClientRect();
  bare.style.cssText =
    `position:fixed;left:${box.left}px;top:${box.top}px;width:${box.width}px;height:${box.height}px;` +
    'overflow-y:scroll;margin:0;padding:0;border:0;font-family:var(--font-memo);font-size:14.5px;font-weight:500;' +
    'line-height:1.8;letter-spacing:0.01em;white-space:pre-wrap;overflow-wrap:anywhere;z-index:99';
  document.body.append(bare);
  bare.value = text;
  bare.focus();
  bare.setSelectionRange(middle, middle);
  await painted();
  const floor = await measure(
    bare,
    () => document.execCommand('insertText', false, 'あ'),
    () => void bare.scrollTop,
  );
  bare.remove();
  view.focus();

  const stats = (list) => {
    const s = [...list].sort((a, b) => a - b);
    const at = (q) => +s[Math.min(s.length - 1, Math.floor(q * s.length))].toFixed(2);
    return { median: at(0.5), p95: at(0.95), max: +s[s.length - 1].toFixed(2) };
  };
  return {
    lines,
    laidOut: stats(editor.laidOut),
    painted: stats(editor.drawn),
    floorLaidOut: stats(floor.laidOut),
    floorPainted: stats(floor.drawn),
  };
})
