// The poster's worker: the renderer's module (kelp-orbit-poster.js) computes the picture on
// a pool of workers, one a core, while the program goes on in its own; this worker
// compresses the rows with the browser's own CompressionStream and makes them a PNG that
// carries its view, as the renderer's PNG does.
"use strict";

let initialised;
const ready = new Promise((done) => (initialised = done));
// The module's own workers load the module's script, not this one.
self.Module = { mainScriptUrlOrBlob: "kelp-orbit-poster.js", onRuntimeInitialized: () => initialised() };
importScripts("kelp-orbit-poster.js", "png.js");

self.onmessage = async ({ data: { view: v, width, height, texts } }) => {
  await ready;
  const started = performance.now();
  const threads = navigator.hardwareConcurrency || 1;
  const ok = Module._kelpPoster(v.centreX, v.centreY, v.juliaX, v.juliaY, v.iterationLimit, v.magnification, v.multiplier, v.julia ? 1 : 0, width, height, threads);
  if (!ok) {
    postMessage({ failed: "there is not enough memory for a poster of that size" });
    return;
  }
  const at = Module._kelpPosterRows();
  // Out of the module's shared memory, which the browser's streams do not take.
  const rows = Module.HEAPU8.slice(at, at + Module._kelpPosterRowsSize());
  Module._kelpPosterDone();
  const computedMs = performance.now() - started;
  const paletteAt = Module._kelpPosterPalette();
  const picture = await KelpPng.png(width, height, Module.HEAPU8.slice(paletteAt, paletteAt + 768), rows, texts);
  postMessage({ picture, computedMs, totalMs: performance.now() - started, threads });
};
