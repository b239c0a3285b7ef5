// Shown until the store has loaded: a short wait, or the load failure with a retry.
import { appStore, useApp } from '../store/app';

export function StartupScreen() {
  const error = useApp((s) => s.loadError);
  return (
    <div class="startup" data-drag-region>
      <div class="brand-logo" data-drag-region aria-hidden="true">
        TS
      </div>
      <h1 class="startup-title" data-drag-region>
        {error === null ? 'TESSARINDO' : 'Tessarindoを起動できません'}
      </h1>
      {error === null && (
        <p class="startup-note" data-drag-region>
          準備しています…
        </p>
      )}
      {/* There while the screen waits, so the failure is read out when it comes. */}
      <div class="live-slot" role="alert">
        {error !== null && <p class="startup-error">{error}</p>}
      </div>
      {error !== null && (
        <button type="button" class="startup-retry" onClick={() => void appStore.init()}>
          もう一度試す
        </button>
      )}
    </div>
  );
}
