// Compares where two screenshots put dark glyph pixels. Runs inside a page
// (Chromium or the program's own web view): `arguments` are two PNG data
// URLs and an optional crop rectangle {x, y, width, height} in image pixels.
// A pixel is ink when its luminance is under half the background's. An ink
// pixel is stray when the other image has no ink within one pixel of it:
// anti-aliasing moves edges by less than that, a misplaced glyph by more.
// Resolves with {inkA, inkB, strayA, strayB}.
(async function glyphDiff(urlA, urlB, rect) {
  const pixels = async (url) => {
    const image = new Image();
    image.src = url;
    await image.decode();
    const r = rect || { x: 0, y: 0, width: image.naturalWidth, height: image.naturalHeight };
    const canvas = document.createElement('canvas');
    canvas.width = r.width;
    canvas.height = r.height;
    const g = canvas.getContext('2d');
    g.drawImage(image, r.x, r.y, r.width, r.height, 0, 0, r.width, r.height);
    return { data: g.getImageData(0, 0, r.width, r.height).data, width: r.width, height: r.height };
  };
  const ink = ({ data, width, height }) => {
    const lum = new Float32Array(width * height);
    for (let i = 0; i < lum.length; i++) lum[i] = 0.299 * data[i * 4] + 0.587 * data[i * 4 + 1] + 0.114 * data[i * 4 + 2];
    // The background is the brightest common value: take the 90th percentile.
    const sorted = Array.from(lum).sort((p, q) => p - q);
    const background = sorted[Math.floor(sorted.length * 0.9)];
    const mask = new Uint8Array(lum.length);
    for (let i = 0; i < lum.length; i++) mask[i] = lum[i] < background / 2 ? 1 : 0;
    return mask;
  };
  const a = await pixels(urlA);
  const b = await pixels(urlB);
  const { width, height } = a;
  const maskA = ink(a);
  const maskB = ink(b);
  const near = (mask, x, y) => {
    for (let dy = -1; dy <= 1; dy++)
      for (let dx = -1; dx <= 1; dx++) {
        const nx = x + dx;
        const ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < width && ny < height && mask[ny * width + nx]) return true;
      }
    return false;
  };
  let inkA = 0, inkB = 0, strayA = 0, strayB = 0;
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++) {
      const i = y * width + x;
      if (maskA[i]) {
        inkA++;
        if (!near(maskB, x, y)) strayA++;
      }
      if (maskB[i]) {
        inkB++;
        if (!near(maskA, x, y)) strayB++;
      }
    }
  return { inkA, inkB, strayA, strayB };
})
