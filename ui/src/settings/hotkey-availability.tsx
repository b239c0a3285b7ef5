// One line under the hotkey summary, shown only when the desktop lets the
// program's hotkeys work over its own windows alone (a Wayland session
// without the global-shortcuts portal): it names the command to bind in the
// desktop's keyboard settings instead.
import { useEffect, useState } from 'preact/hooks';
import { hotkeyReach, type HotkeyReach } from '../bridge/shell';
import './hotkey-availability.css';

export const QUICK_COMMAND = 'tessarindo --quick';

/** The notice for the shell's answer; null when the hotkeys work everywhere. */
export function hotkeyNotice(reach: HotkeyReach | null): string | null {
  return reach === 'limited'
    ? 'このデスクトップでは他のアプリの上でホットキーが効きません。キーボード設定のショートカットに次のコマンドを登録してください:'
    : null;
}

/** The shell's answer; null when it cannot tell (no notice then). */
export async function loadHotkeyReach(): Promise<HotkeyReach | null> {
  try {
    const reach = await hotkeyReach();
    return reach === 'everywhere' || reach === 'portal' || reach === 'limited' ? reach : null;
  } catch {
    return null;
  }
}

export function HotkeyAvailability() {
  const [reach, setReach] = useState<HotkeyReach | null>(null);
  useEffect(() => {
    let live = true;
    void loadHotkeyReach().then((r) => live && setReach(r));
    return () => {
      live = false;
    };
  }, []);
  const notice = hotkeyNotice(reach);
  if (!notice) return null;
  return (
    <p class="hotkey-availability" role="note">
      {notice} <code>{QUICK_COMMAND}</code>
    </p>
  );
}
