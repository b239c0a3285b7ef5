// Mount point of the settings card under the title bar. The title bar owns
// the open state; the card closes itself through `onClose`.
export interface SettingsPanelProps {
  open: boolean;
  onClose: () => void;
}

export function SettingsPanel(_props: SettingsPanelProps) {
  return null;
}
