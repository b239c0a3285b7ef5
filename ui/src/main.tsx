// Entry: the quick input view in the "quick" window, the main frame elsewhere.
import '@fontsource/noto-sans-jp/500.css';
// The brand face, Latin only, in the two weights the brand texts use.
import '@fontsource/inter/latin-800.css';
import '@fontsource/inter/latin-900.css';
import './styles/tokens.css';
import './styles/global.css';
import { render } from 'preact';
import { windowLabel } from './bridge/bridge';
import { wireFieldUndo } from './frame/field-undo';
import { MainFrame } from './frame/main-frame';
import { QuickView } from './quick/quick-view';

// Both documents: every text field answers Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y.
wireFieldUndo();
render(windowLabel() === 'quick' ? <QuickView /> : <MainFrame />, document.getElementById('root')!);
