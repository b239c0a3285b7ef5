// Keeps a fault in one mode view inside that view: it shows one line with the
// error in the view's place, and the title bar, the pen tray and the other
// modes go on working.
import { Component, type ComponentChildren } from 'preact';
import { failureText } from '../store/failure-text';

interface Props {
  children: ComponentChildren;
}

export class ViewBoundary extends Component<Props, { error: string | null }> {
  state = { error: null as string | null };

  static getDerivedStateFromError(thrown: unknown) {
    return { error: failureText(thrown) };
  }

  componentDidCatch(thrown: unknown) {
    this.setState({ error: failureText(thrown) });
  }

  render({ children }: Props, { error }: { error: string | null }) {
    if (error === null) return children;
    return (
      <p class="view-fault" role="alert">
        この画面を表示できませんでした: {error}
      </p>
    );
  }
}
