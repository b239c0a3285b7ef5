import { afterEach, describe, expect, it } from 'vitest';
import { setBridge } from '../bridge/bridge';
import type { Config } from '../store/records';
import { createFakeBridge, type FakeBridge } from '../testing/fake-bridge';
import { keyPress } from '../testing/key-press';
import {
  AUTOSTART_CHANGE_FAILED,
  AUTOSTART_QUERY_FAILED,
  createSettingsController,
  NEEDS_MODIFIER,
  UNSUPPORTED_KEY,
  type SettingsController,
} from './settings-state';

let fake: FakeBridge;
let controller: SettingsController;
let config: Partial<Config>;
let configChanges: Array<Partial<Config>>;

function start(autostart = false, quickRefusal?: string) {
  fake = createFakeBridge({ autostart, quickRefusal });
  setBridge(fake);
  config = { quickKey: 'Ctrl+Shift+N' };
  configChanges = [];
  controller = createSettingsController({
    quickKey: () => config.quickKey!,
    setConfig: (partial) => {
      configChanges.push(partial);
      config = { ...config, ...partial };
    },
  });
}

afterEach(() => setBridge(undefined));

const key = keyPress;
const until = async (check: () => boolean) => {
  for (let i = 0; i < 50 && !check(); i++) await new Promise((r) => setTimeout(r, 0));
  expect(check()).toBe(true);
};

describe('autostart', () => {
  it('asks on every opening and shows the answer', async () => {
    start(true);
    controller.setOpen(true);
    await until(() => controller.state.get().autostartEnabled);
    controller.setOpen(false);
    fake.state.autostart = false;
    controller.setOpen(true);
    await until(() => !controller.state.get().autostartEnabled);
    expect(fake.callsOf('autostart:is_enabled')).toHaveLength(2);
  });

  it('a failing question shows its message and keeps the last answer', async () => {
    start(true);
    controller.setOpen(true);
    await until(() => controller.state.get().autostartEnabled);
    controller.setOpen(false);
    fake.fail('autostart:is_enabled', 'no session bus');
    controller.setOpen(true);
    await until(() => controller.state.get().autostartError === AUTOSTART_QUERY_FAILED);
    expect(controller.state.get().autostartEnabled).toBe(true);
  });

  it.each([
    [false, 'autostart:enable', true],
    [true, 'autostart:disable', false],
  ])('from %s it calls %s and reads the entry back', async (initial, operation, after) => {
    start(initial);
    controller.setOpen(true);
    const autostartCalls = () => fake.calls.map((c) => c.name).filter((name) => name.startsWith('autostart:'));
    await until(() => controller.state.get().autostartEnabled === initial && autostartCalls().length === 1);
    const toggling = controller.toggleAutostart();
    expect(controller.state.get()).toMatchObject({ autostartBusy: true, autostartError: '' });
    await toggling;
    expect(controller.state.get()).toMatchObject({ autostartBusy: false, autostartEnabled: after });
    expect(autostartCalls()).toEqual(['autostart:is_enabled', operation, 'autostart:is_enabled']);
  });

  it('ignores a toggle while one runs', async () => {
    start();
    fake.hold('autostart:enable');
    const first = controller.toggleAutostart();
    await controller.toggleAutostart();
    fake.release('autostart:enable');
    await first;
    expect(fake.callsOf('autostart:enable')).toHaveLength(1);
  });

  it.each([['autostart:enable'], ['autostart:is_enabled']])(
    'a failing %s shows the change message, ends busy and keeps the chip',
    async (failing) => {
      start();
      fake.fail(failing, 'Permission denied (os error 13)');
      await controller.toggleAutostart();
      expect(controller.state.get()).toMatchObject({
        autostartBusy: false,
        autostartEnabled: false,
        autostartError: AUTOSTART_CHANGE_FAILED,
      });
    },
  );
});

describe('hotkey recorder', () => {
  it('registers a combination, saves it and stops recording', async () => {
    start();
    controller.toggleRecording();
    await controller.recordKey(key('k', 'KeyK', 'ca'));
    expect(fake.callsOf('set_quick_shortcut')).toEqual([{ accelerator: 'Ctrl+Alt+K' }]);
    expect(config.quickKey).toBe('Ctrl+Alt+K');
    expect(controller.state.get()).toMatchObject({ recording: false, hotkeyError: '' });
  });

  it.each([
    ['a key without modifier', key('a', 'KeyA'), NEEDS_MODIFIER],
    ['a key that cannot be a hotkey', key('Tab', 'Tab', 'c'), UNSUPPORTED_KEY],
    ['a modifier alone keeps waiting quietly', key('Control', 'ControlLeft', 'c'), ''],
  ])('%s', async (_what, press, error) => {
    start();
    controller.toggleRecording();
    await controller.recordKey(press);
    expect(controller.state.get()).toMatchObject({ recording: true, hotkeyError: error });
    expect(fake.callsOf('set_quick_shortcut')).toEqual([]);
  });

  it('a refusal restores the old key, shows the message and tries the next press at once', async () => {
    start();
    const refusal = '既に他のアプリが使っているショートカットです: Ctrl+Alt+T';
    fake.fail('set_quick_shortcut', refusal, 1);
    controller.toggleRecording();
    await controller.recordKey(key('t', 'KeyT', 'ca'));
    expect(configChanges).toEqual([{ quickKey: 'Ctrl+Shift+N' }]);
    expect(controller.state.get()).toMatchObject({ recording: true, hotkeyError: refusal });
    await controller.recordKey(key('k', 'KeyK', 'ca'));
    expect(config.quickKey).toBe('Ctrl+Alt+K');
    expect(controller.state.get()).toMatchObject({ recording: false, hotkeyError: '' });
  });

  it('Escape stops recording and clears the message; keys are ignored when not recording', async () => {
    start();
    controller.toggleRecording();
    await controller.recordKey(key('a', 'KeyA'));
    await controller.recordKey(key('Escape', 'Escape'));
    expect(controller.state.get()).toMatchObject({ recording: false, hotkeyError: '' });
    await controller.recordKey(key('k', 'KeyK', 'c'));
    expect(fake.calls).toEqual([]);
  });

  it('a click on the chip toggles recording and clears the message', async () => {
    start();
    controller.toggleRecording();
    await controller.recordKey(key('a', 'KeyA'));
    controller.toggleRecording();
    expect(controller.state.get()).toMatchObject({ recording: false, hotkeyError: '' });
  });

  it('a stored key refused at start shows its reason under the row on opening', async () => {
    const refusal = 'クイック入力のホットキーを登録できません: キーの指定を解釈できません: unknown key "Foo"';
    start(false, refusal);
    controller.setOpen(true);
    await until(() => controller.state.get().hotkeyError === refusal);
    controller.toggleRecording();
    expect(controller.state.get().hotkeyError).toBe('');
  });

  it('closing the card leaves the recorder on', () => {
    start();
    controller.setOpen(true);
    controller.toggleRecording();
    controller.setOpen(false);
    expect(controller.state.get().recording).toBe(true);
  });
});
