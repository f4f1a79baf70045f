// The explorer's worker: the renderer's module (kelp-orbit-poster.js, the posters' own) draws
// each view the explorer asks for on a pool of workers, one a core, with its WebAssembly SIMD
// kernel; this worker turns the palette indices into the canvas's pixels, or a poster's PNG.
"use strict";

let initialised;
const ready = new Promise((done) => (initialised = done));
// The module's own workers load the module's script, not this one.
self.Module = { mainScriptUrlOrBlob: "kelp-orbit-poster.js", onRuntimeInitialized: () => initialised() };
importScripts("kelp-orbit-poster.js", "png.js");

const threads = navigator.hardwareConcurrency || 1;
let colours = null;  // the palette as the canvas's 32-bit pixels
let palette = null;  // as a PNG holds it

function draw(v, width, height) {
  return Module._kelpExplore(v.centreX, v.centreY, v.zoom, v.limit, v.julia ? 1 : 0, v.juliaX, v.juliaY, width, height, threads);
}

self.onmessage = async ({ data }) => {
  await ready;
  if (!colours) {
    const at = Module._kelpPosterPalette();
    palette = Module.HEAPU8.slice(at, at + 768);
    colours = Uint32Array.from({ length: 256 }, (_, i) => 0xff000000 | (palette[3 * i + 2] << 16) | (palette[3 * i + 1] << 8) | palette[3 * i]);
  }
  const { id, view, width, height } = data;
  const started = performance.now();
  if (!draw(view, width, height)) {
    postMessage({ id, failed: "there is not enough memory for a picture of that size" });
    return;
  }
  const at = Module._kelpExploreIndices();
  const indices = Module.HEAPU8.subarray(at, at + width * height);
  const computedMs = performance.now() - started;
  if (data.poster) {
    const rows = new Uint8Array((width + 1) * height);
    for (let r = 0; r < height; ++r) rows.set(indices.subarray(r * width, (r + 1) * width), r * (width + 1) + 1);
    const picture = await KelpPng.png(width, height, palette, rows, data.texts);
    postMessage({ id, picture, computedMs, totalMs: performance.now() - started });
    return;
  }
  const pixels = new Uint32Array(width * height);
  for (let i = 0; i < pixels.length; ++i) pixels[i] = colours[indices[i]];
  // A bitmap, so that the page's thread only draws it (a putImageData of millions of pixels
  // there would hold up the next move's preview).
  const picture = await createImageBitmap(new ImageData(new Uint8ClampedArray(pixels.buffer), width, height), {
    premultiplyAlpha: "none",
    colorSpaceConversion: "none",
  });
  postMessage({ id, view, width, height, picture, computedMs }, [picture]);
};
