// The tray menu's way out, inside the settings card: a desktop without a
// tray (stock GNOME) would otherwise leave no way to quit. When no tray shows
// the icon, a note says so and where its other items are.
import { useEffect, useState } from 'preact/hooks';
import { quitApp, trayShown } from '../bridge/shell';
import './quit-row.css';

export const QUIT_TEXT = 'Tessarindo を終了';
export const NO_TRAY_NOTE =
  'このデスクトップにはトレイアイコンが表示されません。終了はこのボタンで、表示/非表示は Ctrl+Shift+Space またはランチャー（ドック）のアイコンの右クリックメニューから行えます。';

export function QuitRow() {
  // Unknown until the shell answers: no note meanwhile.
  const [shown, setShown] = useState<boolean | null>(null);
  useEffect(() => {
    let live = true;
    trayShown().then(
      (value) => live && setShown(value === true),
      () => live && setShown(null),
    );
    return () => {
      live = false;
    };
  }, []);
  return (
    <div class="settings-row quit-row" role="group" aria-label="終了">
      <div class="settings-line">
        <span class="settings-label">終了</span>
        <button type="button" class="settings-chip quit-button" onClick={() => void quitApp()}>
          {QUIT_TEXT}
        </button>
      </div>
      {shown === false && (
        <p class="quit-row-note" role="note">
          {NO_TRAY_NOTE}
        </p>
      )}
    </div>
  );
}
