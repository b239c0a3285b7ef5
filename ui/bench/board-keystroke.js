// Keystroke to updated rendering layer on the memo board, measured inside
// the page (Chromium or the program's own web view). `arguments`: the number
// of page lines and of keystrokes. The page text is replaced by that many
// lines, then each keystroke inserts one character in the middle line through
// the engine's own editing (as typing does) and waits for the layer to change
// (drawn) and for its layout (laid out). For comparison, the floor is the
// same keystroke in a bare text input of the same size and style, outside the
// board, with its layout. Resolves with milliseconds
// {lines, drawn, laidOut, floor}, each {median, p95, max}.
(async function boardKeystroke(lines, rounds) {
  const input = document.querySelector('.memo-input');
  const layer = document.querySelector('.memo-layer');
  const frame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
  const changed = () =>
    new Promise((resolve) => {
      const watch = new MutationObserver(() => {
        watch.disconnect();
        resolve(performance.now());
      });
      watch.observe(layer, { childList: true, subtree: true, characterData: true });
    });

  const kinds = ['# 見出し', '- 買い物 牛乳と卵', '- [ ] 箱', '> 引用', '本文の行です。吾輩は猫である。名前はまだ無い。'];
  const text = Array.from({ length: lines }, (_, i) => `${kinds[i % kinds.length]} ${i}`).join('\n');
  input.focus();
  const loaded = changed();
  input.value = text;
  input.dispatchEvent(new Event('input', { bubbles: true }));
  await loaded;
  await frame();

  const middle = text.split('\n').slice(0, Math.floor(lines / 2)).join('\n').length + 3;
  input.setSelectionRange(middle, middle);
  const drawn = [];
  const laidOut = [];
  for (let i = 0; i < rounds; i++) {
    const done = changed();
    const start = performance.now();
    document.execCommand('insertText', false, 'あ');
    const end = await done;
    void layer.scrollHeight;
    const after = performance.now();
    drawn.push(end - start);
    laidOut.push(after - start);
    await frame();
  }
  const bare = document.createElement('textarea');
  bare.className = 'memo-text';
  const box = input.getBoundingClientRect();
  bare.style.cssText = `position:fixed;left:${box.left}px;top:${box.top}px;width:${box.width}px;height:${box.height}px;overflow-y:scroll`;
  document.body.append(bare);
  bare.value = text;
  bare.focus();
  bare.setSelectionRange(middle, middle);
  await frame();
  const floor = [];
  for (let i = 0; i < rounds; i++) {
    const start = performance.now();
    document.execCommand('insertText', false, 'あ');
    void bare.scrollTop;
    floor.push(performance.now() - start);
    await frame();
  }
  bare.remove();
  const stats = (list) => {
    const s = [...list].sort((a, b) => a - b);
    const at = (q) => +s[Math.min(s.length - 1, Math.floor(q * s.length))].toFixed(2);
    return { median: at(0.5), p95: at(0.95), max: +s[s.length - 1].toFixed(2) };
  };
  return { lines, drawn: stats(drawn), laidOut: stats(laidOut), floor: stats(floor) };
})
