// The explorer's worker: the renderer's module (kelp-orbit-poster.js, the posters' own) draws
// each view the explorer asks for on a pool of workers, one a core, with its WebAssembly SIMD
// kernel, and hands the page its pixels as bitmaps; or a poster's PNG.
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
let live = null;  // the newest view's number, in the module's memory
let pending = null, running = false;

// The module's memory as it is now: another of its threads may have grown it.
const heap = () => (Module.HEAPU8.buffer === wasmMemory.buffer ? Module.HEAPU8 : new Uint8Array(wasmMemory.buffer));

// A band of the picture (kelpExploreRun's), copied out of the module's memory at once and
// posted as a bitmap once it is made, in the order the bands came: the passes go on meanwhile.
let job = null, pass = 0, passWidth = 0, passHeight = 0, posting = Promise.resolve();
const inTurn = (post) => (posting = posting.then(post));
self.kelpExploreBandReady = (first, count, at) => {
  const bytes = new Uint8ClampedArray(heap().slice(at, at + 4 * count * passHeight).buffer);
  const message = { id: job.id, view: job.view, width: passWidth, height: passHeight, first, count, pass };
  const made = createImageBitmap(new ImageData(bytes, count, passHeight), { premultiplyAlpha: "none", colorSpaceConversion: "none" });
  inTurn(() => made.then((picture) => postMessage({ ...message, picture }, [picture])));
};

function explore(given) {
  job = given;
  const v = job.view;
  const stale = () => Atomics.load(live, 0) !== job.id;
  const started = performance.now();
  for (const size of [FirstBlock, SecondBlock, 1]) {
    if (stale()) return;
    (pass = size), (passWidth = Math.ceil(job.width / size)), (passHeight = Math.ceil(job.height / size));
    if (!Module._kelpExploreBegin(v.centreX, v.centreY, v.zoom, v.limit, v.julia ? 1 : 0, v.juliaX, v.juliaY, passWidth, passHeight, threads, job.id))
      throw new RangeError("memory");
    const done = Module._kelpExploreRun();
    if (done < 0) throw new RangeError("memory");
    if (done === 0) return;
  }
  const rest = { id: job.id, view: job.view, width: job.width, height: job.height, rest: true, computedMs: performance.now() - started };
  inTurn(() => postMessage(rest));
}

async function serve() {
  running = true;
  while (pending) {
    const job = pending;
    pending = null;
    try {
      explore(job);
      // Messages come in between views.
      await new Promise((done) => setTimeout(done, 0));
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
