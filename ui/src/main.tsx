// Entry: the quick input view in the "quick" window, the main frame elsewhere.
// Each window loads only its own view's code: the quick window never pulls
// in the board's editor.
import '@fontsource/noto-sans-jp/500.css';
// The brand face, Latin only, in the two weights the brand texts use.
import '@fontsource/inter/latin-800.css';
import '@fontsource/inter/latin-900.css';
import './styles/tokens.css';
import './styles/global.css';
import { render } from 'preact';
import { windowLabel } from './bridge/bridge';
import { wireFieldUndo } from './frame/field-undo';
import { wireSpokenNotices } from './frame/spoken-notices';
import { wireDocumentTabRing } from './frame/document-tab-ring';
import { markStartup } from './frame/startup-marks';

markStartup('entry');

// Both documents: every text field answers Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y,
// every notice is said by the screen reader, and Tab stays in the document
// (the AI mode's page takes its turn in the middle).
wireFieldUndo();
wireSpokenNotices();
wireDocumentTabRing(document);

const root = document.getElementById('root')!;
if (windowLabel() === 'quick') {
  void import('./quick/quick-view').then(({ QuickView }) => render(<QuickView />, root));
} else {
  void import('./frame/main-frame').then(({ MainFrame }) => {
    markStartup('view-code');
    render(<MainFrame />, root);
    markStartup('first-render');
  });
}
