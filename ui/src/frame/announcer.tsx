// A polite live region that is never drawn: it says a notice that is shown
// somewhere a live region cannot be (inside a part that comes and goes).
export function Announcer({ what, text }: { what: string; text: string }) {
  return (
    <span class={`sr-only announce-${what}`} role="status">
      {text}
    </span>
  );
}
