// A stand-in document for the end-to-end tests. It writes what it sees (its
// label and origin, every event delivered to it, the results of the steps
// listed under `probeSteps` in config.yaml) as JSON into memo page 901
// ("main") or 902 ("quick") through the program's own save_board command.
const bridge = window.__tessarindo;
const state = {
  label: bridge ? bridge.label : null,
  origin: location.origin,
  charset: document.characterSet,
  notification: typeof Notification === 'undefined' ? 'missing' : Notification.permission,
  events: [],
  results: [],
};
const page = state.label === 'quick' ? 902 : 901;
let saving = Promise.resolve();

function save() {
  const content = JSON.stringify(state);
  saving = saving.then(() => bridge.invoke('save_board', { id: page, content })).catch(() => {});
  return saving;
}

function record(event, payload) {
  state.events.push([event, payload]);
  return save();
}

async function settle(promise) {
  try {
    return { ok: true, value: await promise };
  } catch (message) {
    return { ok: false, message };
  }
}

// Steps the tests ask for; the probe: ones reach beyond the bridge.
async function runStep(step) {
  switch (step.cmd) {
    case 'probe:fetch':
      return settle(fetch(step.url).then((r) => r.status));
    case 'probe:headers':
      return settle(
        fetch(step.url).then((r) => ({
          status: r.status,
          type: r.headers.get('content-type'),
          policy: r.headers.get('content-security-policy'),
        })),
      );
    case 'probe:frame':
      return new Promise((resolve) => {
        const frame = document.createElement('iframe');
        frame.src = step.url;
        document.body.append(frame);
        setTimeout(() => resolve({ ok: true, value: 'added' }), 1000);
      });
    case 'probe:navigate':
      location.href = step.url;
      return new Promise((resolve) => setTimeout(() => resolve({ ok: true, value: location.href }), 1000));
    case 'probe:clipboard':
      return settle(navigator.clipboard.writeText(step.text).then(() => 'written'));
    case 'probe:dom-bridge':
      // What a page script sees of the channel itself.
      return { ok: true, value: typeof (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.tessarindo) };
    default:
      return settle(bridge.invoke(step.cmd, step.args));
  }
}

async function main() {
  if (!bridge) return;
  for (const name of ['quick:open', 'hotkey:mode', 'hotkey:lock', 'window:focus', 'test:ping']) {
    bridge.listen(name, (payload) => record(name, payload));
  }
  // Only "main" answers; the program must not wait for "quick" forever.
  bridge.listen('app:quit', async () => {
    await record('app:quit', null);
    await saving;
    if (state.label === 'main') await bridge.invoke('app:quit_ready');
  });
  await save();
  if (state.label !== 'main') return;
  const config = await settle(bridge.invoke('load_config'));
  const steps = (config.ok && config.value && config.value.probeSteps) || [];
  for (const step of steps) {
    state.results.push([step.cmd, await runStep(step)]);
    await save();
  }
  state.stepsDone = true;
  await save();
}

main();
