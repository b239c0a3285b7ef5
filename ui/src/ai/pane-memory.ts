// The native pane lives as long as the program, while the view around it is
// built anew after every fold and every lock. What must outlive the view:
// whether the pane has been asked for already (a new view's first placement
// would otherwise send it back to the start page, losing the user's chat),
// and the page it last reported, for the address field until the pane answers.
import { START_PAGE } from './sites';

let asked = false;
let lastPage = START_PAGE;

/** Whether an earlier view (or this one) has already placed the pane. */
export function paneAsked(): boolean {
  return asked;
}

/** The address to send with a placement: `address` the first time in this document's life, never again. */
export function addressForPlacement(address: string): string | undefined {
  if (asked) return undefined;
  asked = true;
  return address;
}

/** The page the pane last reported, or the start page before it has. */
export function lastPaneAddress(): string {
  return lastPage;
}

export function rememberPaneAddress(address: string): void {
  lastPage = address;
}
