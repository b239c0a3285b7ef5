// The view's one-line note: the last failure of a pane command, and a short
// confirmation that clears itself INFO_NOTE_MS after it was last set.
import { useEffect, useState } from 'preact/hooks';

export const INFO_NOTE_MS = 2600;

export function useNotes() {
  const [error, setError] = useState('');
  const [info, setInfoState] = useState({ text: '', serial: 0 });
  useEffect(() => {
    if (!info.text) return;
    const timer = setTimeout(() => setInfoState((current) => ({ text: '', serial: current.serial })), INFO_NOTE_MS);
    return () => clearTimeout(timer);
  }, [info]);
  const setInfo = (text: string) => setInfoState((current) => ({ text, serial: current.serial + 1 }));
  return { error, info: info.text, setError, setInfo };
}

/** Writes `text` to the clipboard, then reports `message` or the failure through `setInfo`. */
export function copyToClipboard(text: string, message: string, setInfo: (text: string) => void): void {
  let writing: Promise<void>;
  try {
    writing = navigator.clipboard.writeText(text);
  } catch {
    writing = Promise.reject();
  }
  writing.then(
    () => setInfo(message),
    () => setInfo('コピーできませんでした'),
  );
}
