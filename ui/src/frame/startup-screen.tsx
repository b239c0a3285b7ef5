// Shown until the store has loaded: a short wait, or the load failure with a retry.
import { appStore, useApp } from '../store/app';

export function StartupScreen() {
  const error = useApp((s) => s.loadError);
  return (
    <div class="startup" data-drag-region>
      <div class="brand-logo" data-drag-region aria-hidden="true">
        TS
      </div>
      {error === null ? (
        <>
          <h1 class="startup-title" data-drag-region>
            TESSARINDO
          </h1>
          <p class="startup-note" data-drag-region>
            準備しています…
          </p>
        </>
      ) : (
        <>
          <h1 class="startup-title" data-drag-region>
            Tessarindoを起動できません
          </h1>
          <p class="startup-error" role="alert">
            {error}
          </p>
          <button type="button" class="startup-retry" onClick={() => void appStore.init()}>
            もう一度試す
          </button>
        </>
      )}
    </div>
  );
}
