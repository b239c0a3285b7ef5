// The bridge as the document sees it: window.__tessarindo {label, invoke,
// listen}, and the drag-region behaviour. Runs in the page's own script world
// at document start, in the top frame of the program's own document only.
// It talks to the message channel through DOM events carrying JSON text; the
// channel itself lives in an isolated world the page cannot reach.
(() => {
  'use strict';
  const label = __TS_LABEL__;
  if (window.top !== window || location.origin !== __TS_ORIGIN__) return;

  const pending = new Map();
  const handlers = new Map();
  let nextId = 1;

  window.addEventListener('tessarindo:reply', (e) => {
    if (typeof e.detail !== 'string') return;
    const reply = JSON.parse(e.detail);
    const call = pending.get(reply.id);
    if (!call) return;
    pending.delete(reply.id);
    if (reply.ok) call.resolve(reply.value);
    else call.reject(reply.message);
  });

  window.addEventListener('tessarindo:event', (e) => {
    if (typeof e.detail !== 'string') return;
    const message = JSON.parse(e.detail);
    const set = handlers.get(message.event);
    if (!set) return;
    for (const handler of [...set]) {
      try {
        handler(message.payload);
      } catch (err) {
        console.error(err);
      }
    }
  });

  function invoke(cmd, args) {
    return new Promise((resolve, reject) => {
      const id = nextId++;
      pending.set(id, { resolve, reject });
      const detail = JSON.stringify({ id, cmd, args: args === undefined ? {} : args });
      window.dispatchEvent(new CustomEvent('tessarindo:invoke', { detail }));
    });
  }

  function listen(event, handler) {
    let set = handlers.get(event);
    if (!set) {
      set = new Set();
      handlers.set(event, set);
      invoke('event:listen', { event }).catch(() => {});
    }
    // The same function may listen twice; each subscription stands alone.
    const entry = (payload) => handler(payload);
    set.add(entry);
    return () => {
      if (!set.delete(entry) || set.size > 0 || handlers.get(event) !== set) return;
      handlers.delete(event);
      invoke('event:unlisten', { event }).catch(() => {});
    };
  }

  // A primary press directly on a drag region moves the window; a double
  // press toggles maximisation. Buttons, links and inputs inside a region are
  // their own targets and so never start either.
  window.addEventListener(
    'mousedown',
    (e) => {
      if (e.button !== 0 || !(e.target instanceof Element) || !e.target.hasAttribute('data-drag-region')) return;
      if (e.detail === 2) invoke('window:toggle_maximize').catch(() => {});
      else if (e.detail === 1) invoke('window:start_dragging').catch(() => {});
    },
    true,
  );

  Object.defineProperty(window, '__tessarindo', {
    value: Object.freeze({ label, invoke, listen }),
    enumerable: false,
    configurable: false,
    writable: false,
  });
})();
