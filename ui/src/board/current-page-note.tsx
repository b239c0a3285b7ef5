// The words a screen reader says after the button of the page on show: not
// every reader speaks aria-current, and this one reads a description.
export const CURRENT_PAGE = '表示中のページ';

export function CurrentPageNote({ id }: { id: string }) {
  return (
    <span id={id} hidden>
      {CURRENT_PAGE}
    </span>
  );
}
