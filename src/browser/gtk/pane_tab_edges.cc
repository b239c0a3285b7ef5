#include "browser/gtk/pane_tab_edges.h"

namespace ts::browser {
namespace {

// The page's Tab stops, in the engine's order; defined once per page in the
// script world, for the focus script too.
constexpr const char* kStops = R"JS(
globalThis.__tessarindoTabStops = () => {
  const all = [...document.querySelectorAll(
    'a[href], area[href], button, input, select, textarea, iframe, summary, [contenteditable], [tabindex]')];
  const stops = all.filter((el) => el.tabIndex >= 0 && !el.disabled && !(el.type === 'hidden')
    && !el.closest('[inert]') && el.getClientRects().length > 0
    && getComputedStyle(el).visibility !== 'hidden');
  const ordered = stops.filter((el) => el.tabIndex > 0).sort((a, b) => a.tabIndex - b.tabIndex);
  return ordered.concat(stops.filter((el) => el.tabIndex === 0));
};
)JS";

constexpr const char* kWatch = R"JS(
addEventListener('keydown', (e) => {
  // Shift+Tab comes with the key "Unidentified"; its code is Tab. A key
  // event a page script made up takes no focus away from it.
  if (!e.isTrusted || (e.key !== 'Tab' && e.code !== 'Tab') || e.ctrlKey || e.altKey || e.metaKey || e.isComposing || e.defaultPrevented) return;
  const stops = globalThis.__tessarindoTabStops();
  const at = stops.indexOf(document.activeElement);
  const out = stops.length === 0 || (e.shiftKey ? at === 0 : at === stops.length - 1);
  if (!out) return;
  e.preventDefault();
  e.stopImmediatePropagation();
  window.webkit.messageHandlers.tessarindoTabEdge.postMessage(e.shiftKey ? 'backward' : 'forward');
}, true);
)JS";

}  // namespace

const char* paneTabWatchScript() {
    static const std::string script = std::string(kStops) + kWatch;
    return script.c_str();
}

std::string paneFocusScript(bool first) {
    return std::string("(() => { const stops = globalThis.__tessarindoTabStops ? globalThis.__tessarindoTabStops() : [];"
                       " const el = stops[") +
           (first ? "0" : "stops.length - 1") +
           "]; if (!el) return false;"
           // Taken anew even when the page kept it from the last visit: the
           // screen reader hears of a focus only as it moves.
           " if (document.activeElement === el) el.blur(); el.focus(); return true; })()";
}

}  // namespace ts::browser
