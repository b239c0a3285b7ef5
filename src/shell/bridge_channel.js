// The message channel to the program. Runs in an isolated script world of
// the top frame, the only place where the channel's handler exists, and
// forwards the page bridge's calls (DOM events carrying JSON text) to it.
// The program delivers events by calling __tessarindoDeliver here.
(() => {
  'use strict';
  if (window.top !== window || location.origin !== __TS_ORIGIN__) return;
  const channel = window.webkit.messageHandlers.tessarindo;
  const post = (type, detail) => window.dispatchEvent(new CustomEvent(type, { detail }));

  window.addEventListener('tessarindo:invoke', (e) => {
    if (typeof e.detail !== 'string') return;
    const request = e.detail;
    channel.postMessage(request).then(
      (reply) => post('tessarindo:reply', reply),
      (err) => {
        // Only a broken channel gets here; the program answers every call.
        const { id } = JSON.parse(request);
        post('tessarindo:reply', JSON.stringify({ id, ok: false, message: String((err && err.message) || err) }));
      },
    );
  });

  globalThis.__tessarindoDeliver = (message) => post('tessarindo:event', message);
})();
