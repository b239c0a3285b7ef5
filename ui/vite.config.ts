import { gzipSync } from 'node:zlib';
import type { Plugin } from 'vite';
import { defineConfig } from 'vitest/config';
import preact from '@preact/preset-vite';

// The font packages declare every face twice (WOFF2 and WOFF). The web view
// reads WOFF2, so the WOFF copies are dropped before the style sheet is built
// and never reach the bundle.
function woff2Only(): Plugin {
  return {
    name: 'tessarindo-woff2-only',
    enforce: 'pre',
    transform(code, id) {
      if (!/@fontsource[\\/][^\\/]+[\\/][^\\/]+\.css/.test(id)) return null;
      return { code: code.replace(/,\s*url\([^)]*\.woff\)\s*format\('woff'\)/g, ''), map: null };
    },
  };
}

// Prints what the document weighs over the wire, fonts excluded. The
// @font-face rules (one per subset, with its code-point ranges) are counted
// apart: they describe the fonts rather than the document.
function sizeReport(): Plugin {
  return {
    name: 'tessarindo-size-report',
    apply: 'build',
    writeBundle(_options, bundle) {
      let js = 0;
      let css = 0;
      let faces = 0;
      for (const file of Object.values(bundle)) {
        const body = String(file.type === 'chunk' ? file.code : file.source);
        if (file.fileName.endsWith('.js')) js += gzipSync(body).length;
        if (file.fileName.endsWith('.css')) {
          css += gzipSync(body.replace(/@font-face\{[^}]*\}/g, '')).length;
          faces += gzipSync((body.match(/@font-face\{[^}]*\}/g) ?? []).join('')).length;
        }
      }
      const kb = (n: number) => `${(n / 1024).toFixed(1)} KB`;
      console.log(
        `document gzip size: js ${kb(js)} + css ${kb(css)} = ${kb(js + css)}; ` +
          `font-face declarations ${kb(faces)} more (font files excluded)`,
      );
    },
  };
}

export default defineConfig({
  base: './',
  plugins: [woff2Only(), preact(), sizeReport()],
  build: {
    outDir: 'dist',
    assetsDir: 'assets',
    // Fonts stay separate files so the web view fetches only the subsets a page uses.
    assetsInlineLimit: 0,
    modulePreload: { polyfill: false },
    reportCompressedSize: false,
  },
  test: {
    include: ['src/**/*.test.ts', 'e2e/**/*.test.ts'],
    environment: 'node',
    globalSetup: ['e2e/build-dist.ts'],
    // Browser checks poll until their condition holds; a loaded machine may
    // take seconds to get there.
    expect: { poll: { timeout: 10_000 } },
  },
});
