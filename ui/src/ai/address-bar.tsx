// The bar above the pane: back, forward and reload, and the address field.
// While the field has focus ("editing") the view stops following the pane's
// page addresses, so a page load never overwrites what is being typed.
import type { ComponentChildren } from 'preact';
import { useRef } from 'preact/hooks';
import { browserAction } from '../bridge/commands';

function BarButton({ label, action, children }: { label: string; action: string; children: ComponentChildren }) {
  return (
    <button
      type="button"
      class="ab-button"
      title={label}
      aria-label={label}
      onClick={() => void browserAction(action).catch(() => {})}
    >
      <svg width="14" height="14" viewBox="0 0 16 16" aria-hidden="true" focusable="false">
        <g fill="none" stroke="currentColor" stroke-width="1.6" stroke-linecap="round" stroke-linejoin="round">
          {children}
        </g>
      </svg>
    </button>
  );
}

export interface AddressBarProps {
  address: string;
  onAddress(text: string): void;
  onEditing(editing: boolean): void;
  onNavigate(text: string): void;
  /** Escape: put the pane's current address back in the field. */
  onRestore(): void;
}

export function AddressBar({ address, onAddress, onEditing, onNavigate, onRestore }: AddressBarProps) {
  const selectedOnFocus = useRef(false);
  return (
    <div class="ab-bar">
      <BarButton label="戻る" action="back">
        <path d="M10 3.5 5.5 8l4.5 4.5" />
      </BarButton>
      <BarButton label="進む" action="forward">
        <path d="M6 3.5 10.5 8 6 12.5" />
      </BarButton>
      <BarButton label="再読み込み" action="reload">
        <path d="M12.5 8a4.5 4.5 0 1 1-1.4-3.3M12.5 2.8v2.6H9.9" />
      </BarButton>
      <input
        class="ab-address"
        type="text"
        aria-label="アドレス"
        placeholder="URL か検索したい言葉"
        spellcheck={false}
        autocomplete="off"
        value={address}
        onFocus={(e) => {
          onEditing(true);
          e.currentTarget.select();
          selectedOnFocus.current = true;
        }}
        // The mouse-up of the click that focused the field would put the
        // caret where it landed and drop the selection.
        onMouseUp={(e) => {
          if (selectedOnFocus.current) e.preventDefault();
          selectedOnFocus.current = false;
        }}
        onBlur={() => onEditing(false)}
        onInput={(e) => onAddress(e.currentTarget.value)}
        onKeyDown={(e) => {
          if (e.key === 'Enter' && !e.isComposing && e.keyCode !== 229) {
            e.preventDefault();
            onNavigate(e.currentTarget.value);
          } else if (e.key === 'Escape') {
            e.preventDefault();
            onRestore();
            e.currentTarget.blur();
          }
        }}
      />
    </div>
  );
}
