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
let palette = null;  // as a PNG holds it

function draw(v, width, height) {
  return Module._kelpExplore(v.centreX, v.centreY, v.zoom, v.limit, v.julia ? 1 : 0, v.juliaX, v.juliaY, width, height, threads);
}

// The explorer's passes (the native explorer's): one point of each 16x16 block, one of each
// 4x4, then every pixel a band of columns at a time; each posted as soon as it is there. Only
// the newest view asked for is drawn: the page writes its number into the module's memory
// (kelpExploreLive), where the pool's tasks look, and older work is dropped.
const FirstBlock = 16, SecondBlock = 4;
const BandPixels = Math.max(65536, threads * 4 * 4096);
let live = null;  // the newest view's number, in the module's memory
let pending = null, running = false;

function posted(job, width, height, first, count, pass) {
  const at = Module._kelpExplorePixels();
  const bytes = new Uint8ClampedArray(Module.HEAPU8.slice(at, at + 4 * count * height).buffer);
  return createImageBitmap(new ImageData(bytes, count, height), { premultiplyAlpha: "none", colorSpaceConversion: "none" }).then((picture) => {
    postMessage({ id: job.id, view: job.view, width, height, first, count, pass, picture }, [picture]);
  });
}

// Columns [first, first + count) of the view begun: false when stale.
function columns(job, first, count) {
  const done = Module._kelpExploreColumns(first, count);
  if (done < 0) throw new RangeError("memory");
  return done === 1;
}

async function explore(job) {
  const v = job.view;
  const stale = () => Atomics.load(live, 0) !== job.id;
  const begin = (w, h) => {
    if (!Module._kelpExploreBegin(v.centreX, v.centreY, v.zoom, v.limit, v.julia ? 1 : 0, v.juliaX, v.juliaY, w, h, threads, job.id)) throw new RangeError("memory");
  };
  const started = performance.now();
  for (const size of [FirstBlock, SecondBlock]) {
    if (stale()) return;
    const w = Math.ceil(job.width / size), h = Math.ceil(job.height / size);
    begin(w, h);
    if (!columns(job, 0, w)) return;
    await posted(job, w, h, 0, w, size);
  }
  begin(job.width, job.height);
  const band = Math.max(1, Math.min(job.width, Math.floor(BandPixels / job.height)));
  for (let first = 0; first < job.width; first += band) {
    if (stale()) return;
    const count = Math.min(band, job.width - first);
    if (!columns(job, first, count)) return;
    await posted(job, job.width, job.height, first, count, 1);
  }
  postMessage({ id: job.id, view: job.view, width: job.width, height: job.height, rest: true, computedMs: performance.now() - started });
}

async function serve() {
  running = true;
  while (pending) {
    const job = pending;
    pending = null;
    try {
      await explore(job);
    } catch (error) {
      if (!(error instanceof RangeError)) throw error;
      postMessage({ id: job.id, failed: "there is not enough memory for a picture of that size" });
    }
  }
  running = false;
}

async function poster(data) {
  const { id, view, width, height } = data;
  const started = performance.now();
  if (!draw(view, width, height)) {
    postMessage({ id, failed: "there is not enough memory for a picture of that size" });
    return;
  }
  const at = Module._kelpExploreIndices();
  const indices = Module.HEAPU8.subarray(at, at + width * height);
  const computedMs = performance.now() - started;
  const rows = new Uint8Array((width + 1) * height);
  for (let r = 0; r < height; ++r) rows.set(indices.subarray(r * width, (r + 1) * width), r * (width + 1) + 1);
  const picture = await KelpPng.png(width, height, palette, rows, data.texts);
  postMessage({ id, picture, computedMs, totalMs: performance.now() - started });
}


self.onmessage = async ({ data }) => {
  await ready;
  if (!palette) {
    const at = Module._kelpPosterPalette();
    palette = Module.HEAPU8.slice(at, at + 768);
  }
  if (data.poster) return poster(data);
  if (!live) {
    // Shared with the page, which writes the newest view's number there from now on.
    live = new Int32Array(Module.HEAPU8.buffer, Module._kelpExploreLive(), 1);
    postMessage({ live: { memory: Module.HEAPU8.buffer, at: Module._kelpExploreLive() } });
  }
  if (Atomics.load(live, 0) < data.id) Atomics.store(live, 0, data.id);
  // Only the newest: what waited behind the running view and was overtaken is never begun.
  pending = data;
  if (!running) serve();
};
