// Where the search card shows: mounted with the mode sections, it takes
// the requests to open the card from the first moment; the card's own code
// (the index, the result list) is fetched apart and shows once it is there.
import { useEffect } from 'preact/hooks';
import { deferred } from '../frame/deferred';
import { raiseOverlay } from '../page-events';
import { useSelector } from '../store/use-store';
import { hostSearch, searchCard } from './search-opener';

const Panel = deferred(() => import('./search-card').then((m) => m.SearchPanel));

/** Shows the card while it is open; the frame mounts this with the mode sections. */
export function SearchCard() {
  const { open, asked } = useSelector(searchCard, (s) => s);
  useEffect(hostSearch, []);
  useEffect(() => {
    if (!open) return;
    raiseOverlay('search', true);
    return () => raiseOverlay('search', false);
  }, [open]);
  return open ? <Panel.View asked={asked} /> : null;
}
