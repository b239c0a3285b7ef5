// Every notice the document shows in a live region (role status or alert,
// aria-live) is also handed to the shell, which has the toolkit present it
// (window:announce): the screen reader the desktop ships presents no live
// region of the web view. A region is said when its text changes to a
// non-empty one, once, and only while it is part of what is shown (not in a
// hidden mode section).
import { announce } from '../bridge/shell';

const REGION = '[role="status"], [role="alert"], [aria-live]:not([aria-live="off"])';

/** The region's text as read aloud: buttons and hidden parts left out, spaces collapsed. */
export function spokenText(region: Element): string {
  const parts: string[] = [];
  const visit = (node: Node) => {
    if (node.nodeType === Node.TEXT_NODE) return void parts.push(node.textContent ?? '');
    if (!(node instanceof Element)) return;
    if (node.matches('button, [aria-hidden="true"]')) return;
    // A block of its own reads as a word apart.
    parts.push(' ');
    node.childNodes.forEach(visit);
    parts.push(' ');
  };
  region.childNodes.forEach(visit);
  return parts.join('').replace(/\s+/g, ' ').trim();
}

export function wireSpokenNotices(doc: Document = document, say: (text: string) => unknown = announce): () => void {
  const last = new WeakMap<Element, string>();
  const look = () => {
    for (const region of doc.querySelectorAll(REGION)) {
      // An inner region is said through the outer one.
      if (region.parentElement?.closest(REGION)) continue;
      const text = region.closest('[inert], [aria-hidden="true"]') ? '' : spokenText(region);
      if (text === (last.get(region) ?? '')) continue;
      last.set(region, text);
      if (text) void Promise.resolve(say(text)).catch(() => undefined);
    }
  };
  const observer = new MutationObserver(look);
  observer.observe(doc.documentElement, {
    subtree: true,
    childList: true,
    characterData: true,
    attributes: true,
    attributeFilter: ['inert', 'aria-hidden', 'role', 'aria-live'],
  });
  look();
  return () => observer.disconnect();
}
