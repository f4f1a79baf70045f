// The explorer in the page: any view of the set on the double path, at the screen's own pixels,
// drawn by the renderer's module in a worker (explore-worker.js). A move shows at once as a
// preview (the last picture moved and scaled into place); the exact picture follows, which at
// rest is kelp-orbit-render's still of the view (turned by --rotate 90) pixel for pixel.
//
// The screen: the point of picture pixel (x, y), W x H, is
//   X + (x - W / 2) step  +  i (Y + (H / 2 - 1 - y) step),  step = (0.024 / zoom) (180 / min(W, H)),
// the real axis across and the imaginary axis up.
"use strict";

const KelpExplore = (() => {
  const StartView = Object.freeze({ centreX: 0, centreY: 0, zoom: 1, limit: 256, julia: false, juliaX: 0, juliaY: 0 });
  const LeastZoom = 1e-2;
  const MostLimit = 1000000;
  const MostChars = 600;
  const Real = /^[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?$/;

  // Past the renderer's own limit for its double kernel, deep enough, the renderer takes its
  // deep path (render/deep.cpp's moreExactDeep), which the page does not have yet.
  const MostDoubleLimit = 256;
  const step = (v, width, height) => (0.024 / v.zoom) * (180 / Math.min(width, height));
  const relativeStep = (v, width, height) => step(v, width, height) / Math.max(1, Math.abs(v.centreX), Math.abs(v.centreY));
  // The renderer's own tests for its double path (render/deep.h's drawsDeep): the pixels
  // within what doubles resolve, and a limit past 256 only where the step is not too fine.
  const onDoublePath = (v, width, height) => relativeStep(v, width, height) >= 2 ** -40;
  const limitOnDoublePath = (v, width, height) => v.limit <= MostDoubleLimit || relativeStep(v, width, height) >= 2 ** -20;

  // The deepest zoom of the double path for this centre and size.
  function deepestZoom(v, width, height) {
    let zoom = (0.024 * (180 / Math.min(width, height))) / (2 ** -40 * Math.max(1, Math.abs(v.centreX), Math.abs(v.centreY)));
    while (!onDoublePath({ ...v, zoom }, width, height)) zoom *= 1 - 2 ** -50;
    return zoom;
  }

  const decimal = (x) => KelpPoster.shortestDecimal(x);

  // The view's one-line form, as the renderer's tools read it.
  function line(v) {
    let text = `centre=${decimal(v.centreX)},${decimal(v.centreY)} zoom=${decimal(v.zoom)} limit=${v.limit}`;
    if (v.julia) text += ` julia=${decimal(v.juliaX)},${decimal(v.juliaY)}`;
    return text;
  }

  function format(v) {
    let text = `explore&centre=${decimal(v.centreX)},${decimal(v.centreY)}&zoom=${decimal(v.zoom)}&limit=${v.limit}`;
    if (v.julia) text += `&julia=${decimal(v.juliaX)},${decimal(v.juliaY)}`;
    return text;
  }

  class Refused extends Error {}

  function pair(text, what) {
    const parts = text.split(",");
    if (parts.length !== 2 || !parts.every((p) => Real.test(p))) throw new Refused(`${what} is two decimal numbers with a comma between them`);
    const values = parts.map(Number);
    if (!values.every((x) => Math.abs(x) < 1e6)) throw new Refused(`${what} lies within ±1000000`);
    return values;
  }

  // The view a fragment names: { view }, {} for none, or { error } saying why it is none.
  function parse(fragment) {
    let text = fragment.startsWith("#") ? fragment.slice(1) : fragment;
    if (text === "") return {};
    try {
      if (text.length > MostChars) throw new Refused("it is too long to be a view");
      try {
        text = decodeURIComponent(text);
      } catch {
        throw new Refused("it is not a valid address");
      }
      const [mode, ...rest] = text.split("&");
      if (mode !== "explore") throw new Refused('it does not start with "explore"');
      const given = new Map();
      for (const part of rest) {
        const m = /^(centre|zoom|limit|julia)=(.*)$/.exec(part);
        if (!m) throw new Refused(`"${part.slice(0, 20)}" is none of centre=, zoom=, limit=, julia=`);
        if (given.has(m[1])) throw new Refused(`${m[1]} is given twice`);
        given.set(m[1], m[2]);
      }
      for (const needed of ["centre", "zoom"]) if (!given.has(needed)) throw new Refused(`${needed}= is missing`);
      const [centreX, centreY] = pair(given.get("centre"), "the centre");
      const zoomText = given.get("zoom");
      const zoom = Number(zoomText);
      if (!Real.test(zoomText) || !(zoom >= LeastZoom) || !Number.isFinite(zoom)) throw new Refused(`the zoom is a decimal number of at least ${LeastZoom}`);
      let limit = StartView.limit;
      if (given.has("limit")) {
        const l = given.get("limit");
        limit = /^\d{1,7}$/.test(l) ? Number(l) : 0;
        if (limit < 1 || limit > MostLimit) throw new Refused(`the limit is a whole number from 1 to ${MostLimit}`);
      }
      const [juliaX, juliaY] = given.has("julia") ? pair(given.get("julia"), "the Julia constant") : [0, 0];
      return { view: { centreX, centreY, zoom, limit, julia: given.has("julia"), juliaX, juliaY } };
    } catch (error) {
      if (error instanceof Refused) return { error: error.message };
      throw error;
    }
  }

  // The point under picture pixel (x, y).
  const pointAt = (v, width, height, x, y) => {
    const s = step(v, width, height);
    return [v.centreX + (x - width / 2) * s, v.centreY + (height / 2 - 1 - y) * s];
  };

  // The view at zoom times v's whose point under (x, y) is point, kept on the double path and
  // at LeastZoom or deeper; stopped says the zoom was held at an edge.
  function placed(v, width, height, zoom, point, x, y) {
    let stopped = false;
    if (zoom < LeastZoom) (zoom = LeastZoom), (stopped = true);
    const to = { ...v, zoom };
    const put = () => {
      const s = step(to, width, height);
      to.centreX = point[0] - (x - width / 2) * s;
      to.centreY = point[1] - (height / 2 - 1 - y) * s;
    };
    put();
    if (!onDoublePath(to, width, height)) {
      to.zoom = deepestZoom(to, width, height);
      put();
      stopped = true;
    }
    return { view: to, stopped };
  }

  // The view as the page can draw it: the zoom held at the double path's deepest, the limit
  // lowered to 256 where the renderer would take its deep path for more.
  function drawable(v, width, height) {
    const to = { ...v };
    let stopped = false, limited = false;
    if (!onDoublePath(to, width, height)) (to.zoom = deepestZoom(to, width, height)), (stopped = true);
    if (!limitOnDoublePath(to, width, height)) (to.limit = MostDoubleLimit), (limited = true);
    return { view: to, stopped, limited };
  }

  return Object.freeze({ StartView, LeastZoom, MostLimit, MostDoubleLimit, step, onDoublePath, deepestZoom, drawable, line, format, parse, pointAt, placed });
})();

// --- The page ---------------------------------------------------------------------------

(() => {
  const E = KelpExplore;
  const canvas = document.getElementById("picture");
  const stage = document.getElementById("stage");
  const g = canvas.getContext("2d", { alpha: false });
  const status = document.getElementById("status");
  const noticeLine = document.getElementById("notice");
  const limitField = document.getElementById("limit");
  // The canvas is the frame: the picture of frameView, or as much of it as is known. A new
  // view is shown at once moved and scaled from the last whole picture computed (the
  // preview); the worker's passes then paint over it, a band at a time for the last.
  let frameView = null;
  let known = null;  // { picture (an ImageBitmap), view, width, height }
  let live = null;        // the newest view's number, in the worker's memory
  let view = { ...E.StartView };
  let width = 0, height = 0;  // the picture's pixels, the canvas's
  let worker = null;
  let asked = 0;          // the number of the newest view asked of the worker
  let exactShown = false; // the canvas shows the exact picture of view
  let stoppedAtEdge = false;
  let movedAt = 0;        // when the view last changed, for the status line's time
  let lastExactMs = 0;
  // For the page's benchmark: milliseconds from a move to its preview on the canvas (the
  // first move of a frame's), and from the last move to the exact picture.
  // And the pictures drawn, their size and view, for the page's tests.
  const timings = (self.kelpExploreTimings = { previewMs: [], exactMs: [], workerMs: [], pictures: [] });

  const notice = (text) => (noticeLine.textContent = text);
  const same = (a, b) => a && b && a.centreX === b.centreX && a.centreY === b.centreY && a.zoom === b.zoom && a.limit === b.limit &&
    a.julia === b.julia && a.juliaX === b.juliaX && a.juliaY === b.juliaY;

  function showStatus() {
    const where = `${KelpPoster.shortestDecimal(view.centreX)}, ${KelpPoster.shortestDecimal(view.centreY)}`;
    const pass = exactShown ? `exact ${lastExactMs.toFixed(0)} ms` : "preview";
    status.textContent = `${where}  zoom ${view.zoom.toPrecision(4)}  limit ${view.limit}  ${pass}${stoppedAtEdge ? "  (deepest on this page)" : ""}`;
  }

  // At rest: the exact picture of the view is shown and no finger or button moves it.
  function restIfStill() {
    if (!exactShown || gesture.size > 0) return;
    document.body.dataset.rest = E.line(view);
    history.replaceState(null, "", "#" + E.format(view));
  }

  // Where nothing is known yet.
  const Unknown = "#202020";

  // The frame moved and scaled from a picture of `from` at w x h (nearest pixels).
  // A band of it from column `first` (the blocks' passes) leaves the rest as it is.
  function previewFrom(source, from, w, h, first = null) {
    if (first === null) {
      g.fillStyle = Unknown;
      g.fillRect(0, 0, width, height);
    }
    if (!from || from.julia !== view.julia || from.juliaX !== view.juliaX || from.juliaY !== view.juliaY) return;
    const k = E.step(from, w, h) / E.step(view, width, height);
    const [x0, y0] = E.pointAt(from, w, h, 0, 0);
    const s = E.step(view, width, height);
    const tx = width / 2 + (x0 - view.centreX) / s;
    const ty = height / 2 - 1 - (y0 - view.centreY) / s;
    if (!Number.isFinite(k) || !Number.isFinite(tx) || !Number.isFinite(ty)) return;
    g.imageSmoothingEnabled = false;
    g.setTransform(k, 0, 0, k, tx, ty);
    g.drawImage(source, first ?? 0, 0);
    g.setTransform(1, 0, 0, 1, 0, 0);
  }

  function keep(picture, v, w, h) {
    known?.picture.close();
    known = { picture, view: v, width: w, height: h };
  }

  // Brings the frame to the view, from what it shows.
  function draw() {
    if (!same(frameView, view)) {
      if (known) previewFrom(known.picture, known.view, known.width, known.height);
      else previewFrom(null, null, 0, 0);
      frameView = view;
    }
    showStatus();
  }

  let frameAsked = false;
  function redraw() {
    if (frameAsked) return;
    frameAsked = true;
    const movedFrom = movedAt;
    requestAnimationFrame(() => {
      frameAsked = false;
      draw();
      if (!exactShown && timings.previewMs.length < 10000) timings.previewMs.push(performance.now() - movedFrom);
    });
  }

  // Asks the worker for the view: the newest number, written where its tasks look, makes
  // all older work stale at once.
  function askExact() {
    if (!worker || width === 0) return;
    ++asked;
    if (live) Atomics.store(live, 0, asked);
    worker.postMessage({ id: asked, view: { ...view }, width, height });
  }

  function moveTo(wanted, { stopped = false, resized = false } = {}) {
    const fit = width > 0 ? E.drawable(wanted, width, height) : { view: wanted, stopped: false, limited: false };
    const next = fit.view;
    stoppedAtEdge = stopped || fit.stopped;
    if (fit.limited)
      notice(`At this depth the page draws limits up to ${E.MostDoubleLimit}: past them the renderer takes its deep path, which the page does not have yet.`);
    if (same(next, view) && !resized) return;
    view = next;
    movedAt = performance.now();
    delete document.body.dataset.rest;
    exactShown = false;
    limitField.value = String(view.limit);
    redraw();
    askExact();
  }

  // A pass's picture: the blocks' points scaled to the frame, or a band of the exact one.
  function pictureDrawn(data) {
    if (data.id !== asked || data.width === undefined) {
      data.picture?.close();
      return;
    }
    const { view: drawnView, width: w, height: h } = data;
    if (data.rest) {
      lastExactMs = performance.now() - movedAt;
      if (timings.exactMs.length < 10000) timings.exactMs.push(lastExactMs), timings.workerMs.push(data.computedMs);
      if (timings.pictures.length < 10000) timings.pictures.push(`${w}x${h} ${E.line(drawnView)}`);
      exactShown = true;
      showStatus();
      if (document.body.dataset.state === "loading") {
        performance.mark("kelp-explore-first-frame");
        document.body.dataset.state = "running";
      }
      restIfStill();
      // The whole picture, for the next move's preview.
      createImageBitmap(canvas).then((picture) => (data.id === asked ? keep(picture, drawnView, w, h) : picture.close()));
      return;
    }
    draw();
    if (data.pass === 1) {
      g.drawImage(data.picture, data.first, 0);
    } else {
      if (timings.pictures.length < 10000 && data.first === 0) timings.pictures.push(`${w}x${h} ${E.line(drawnView)}`);
      previewFrom(data.picture, drawnView, w, h, data.first);
      if (data.first === 0 && data.count === w) return keep(data.picture, drawnView, w, h);
    }
    data.picture.close();
  }

  // One canvas pixel to one device pixel: the canvas is the stage's size in device pixels.
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(stage.clientWidth * ratio));
    const h = Math.max(1, Math.round(stage.clientHeight * ratio));
    canvas.style.width = `${w / ratio}px`;
    canvas.style.height = `${h / ratio}px`;
    if (w === width && h === height) return;
    canvas.width = width = w;
    canvas.height = height = h;
    frameView = null;
    // A smaller screen may need a shallower zoom or a lower limit (moveTo's drawable).
    moveTo(view, { resized: true });
  }

  // --- Moving --------------------------------------------------------------------------

  function pictureXY(event) {
    const r = canvas.getBoundingClientRect();
    return [((event.clientX - r.left) * width) / r.width, ((event.clientY - r.top) * height) / r.height];
  }

  const zoomAbout = (x, y, factor, from = view) => {
    const { view: next, stopped } = E.placed(from, width, height, from.zoom * factor, E.pointAt(from, width, height, x, y), x, y);
    moveTo(next, { stopped });
  };

  // Fingers and the mouse's left button: the gesture starts from the view and the places at
  // its start, so that the point under the fingers' middle stays under it, and their spread
  // scales the zoom; each finger more or less starts it again from where it is.
  const gesture = new Map();  // pointerId -> [x, y] now
  let begun = null;           // { view, places: [[x, y]...] }
  let lastTap = null;         // { time, x, y } of the last short touch, for a double tap
  let tapStart = null;

  function restart() {
    const places = [...gesture.values()].slice(0, 2);
    begun = places.length ? { view, places } : null;
  }

  const middle = (places) => [places.reduce((s, p) => s + p[0], 0) / places.length, places.reduce((s, p) => s + p[1], 0) / places.length];
  const spread = (places) => (places.length < 2 ? 1 : Math.hypot(places[0][0] - places[1][0], places[0][1] - places[1][1]));

  function follow() {
    if (!begun) return;
    const now = [...gesture.entries()].slice(0, 2).map(([, p]) => p);
    if (now.length !== begun.places.length) return;
    const factor = now.length === 2 ? spread(now) / Math.max(spread(begun.places), 1) : 1;
    const [mx, my] = middle(begun.places);
    const [nx, ny] = middle(now);
    if (factor === 1 && nx === mx && ny === my) return moveTo(begun.view);
    const { view: next, stopped } = E.placed(begun.view, width, height, begun.view.zoom * factor, E.pointAt(begun.view, width, height, mx, my), nx, ny);
    moveTo(next, { stopped });
  }

  let lastPointerType = "mouse";
  stage.addEventListener("pointerdown", (event) => {
    if (event.target !== canvas) return;
    lastPointerType = event.pointerType;
    if (event.pointerType === "mouse" && event.button !== 0) {
      if (event.button === 2) zoomAbout(...pictureXY(event), 1 / 4);
      return;
    }
    event.preventDefault();
    canvas.focus({ preventScroll: true });
    stage.setPointerCapture(event.pointerId);
    gesture.set(event.pointerId, pictureXY(event));
    restart();
    tapStart = gesture.size === 1 ? { time: event.timeStamp, at: pictureXY(event), x: event.clientX, y: event.clientY } : null;
  });
  stage.addEventListener("pointermove", (event) => {
    if (!gesture.has(event.pointerId)) return;
    gesture.set(event.pointerId, pictureXY(event));
    follow();
  });
  function lift(event) {
    if (!gesture.has(event.pointerId)) return;
    gesture.delete(event.pointerId);
    restart();
    // A touch that stayed put (a tap): the second within 300 ms and 30 CSS pixels zooms in.
    if (event.pointerType !== "mouse" && tapStart && gesture.size === 0 && event.timeStamp - tapStart.time < 300 &&
        Math.hypot(event.clientX - tapStart.x, event.clientY - tapStart.y) < 10) {
      const tap = { time: event.timeStamp, at: tapStart.at, x: event.clientX, y: event.clientY };
      if (lastTap && tap.time - lastTap.time < 300 && Math.hypot(tap.x - lastTap.x, tap.y - lastTap.y) < 30) {
        lastTap = null;
        zoomAbout(...tap.at, 4);
      } else lastTap = tap;
    }
    tapStart = null;
    if (gesture.size === 0) restIfStill();
  }
  stage.addEventListener("pointerup", lift);
  stage.addEventListener("pointercancel", lift);
  // A double click of the mouse; a finger's double tap is taken above (the browser's own
  // dblclick for it would zoom twice).
  canvas.addEventListener("dblclick", (event) => {
    if (lastPointerType === "mouse") zoomAbout(...pictureXY(event), 4);
  });
  stage.addEventListener("contextmenu", (event) => event.preventDefault());
  stage.addEventListener("wheel", (event) => {
    event.preventDefault();
    const notch = event.deltaMode === 1 ? event.deltaY / 3 : event.deltaMode === 2 ? event.deltaY * 10 : event.deltaY / 100;
    zoomAbout(...pictureXY(event), 2 ** (-notch * (event.shiftKey ? 0.25 : 1)));
  }, { passive: false });

  window.addEventListener("keydown", (event) => {
    if (event.target instanceof HTMLInputElement || event.ctrlKey || event.metaKey || event.altKey) return;
    const pan = (right, up) => {
      const s = E.step(view, width, height);
      moveTo({ ...view, centreX: view.centreX + right * s, centreY: view.centreY + up * s });
    };
    const k = event.key;
    if (k === "+" || k === "=" || k === "PageUp") zoomAbout(width / 2, height / 2 - 1, 2);
    else if (k === "-" || k === "PageDown") zoomAbout(width / 2, height / 2 - 1, 1 / 2);
    else if (k === "ArrowLeft") pan(-width / 8, 0);
    else if (k === "ArrowRight") pan(width / 8, 0);
    else if (k === "ArrowUp") pan(0, height / 8);
    else if (k === "ArrowDown") pan(0, -height / 8);
    else if (k === "Home") moveTo({ ...E.StartView, limit: view.limit });
    else return;
    event.preventDefault();
  });

  document.getElementById("zoom-in").onclick = () => zoomAbout(width / 2, height / 2 - 1, 2);
  document.getElementById("zoom-out").onclick = () => zoomAbout(width / 2, height / 2 - 1, 1 / 2);
  document.getElementById("home").onclick = () => moveTo({ ...E.StartView, limit: view.limit });

  function takeLimit() {
    const text = limitField.value.trim();
    const limit = /^\d{1,7}$/.test(text) ? Number(text) : 0;
    if (limit < 1 || limit > E.MostLimit) {
      notice(`The limit is a whole number from 1 to ${E.MostLimit}.`);
      limitField.value = String(view.limit);
      return;
    }
    notice("");
    moveTo({ ...view, limit });
  }
  limitField.addEventListener("change", takeLimit);
  limitField.addEventListener("keydown", (event) => {
    if (event.key === "Enter") takeLimit();
  });

  document.getElementById("copy").onclick = async () => {
    const link = location.href.split("#")[0] + "#" + E.format(view);
    try {
      await navigator.clipboard.writeText(link);
      notice("The link to this view is copied.");
    } catch {
      notice(`Copy this link: ${link}`);
    }
    setTimeout(() => notice(""), 4000);
  };

  // A poster: the view at the size typed, by a worker of its own so that moving goes on.
  let posterWorker = null;
  async function poster() {
    const size = KelpPoster.parseSize(document.getElementById("poster-size").value);
    if (size.error) return notice(`No poster: ${size.error}.`);
    const v = { ...view };
    const s = { width: size.width, height: size.height };
    if (!same(E.drawable(v, s.width, s.height).view, v)) return notice("No poster: at that size this view is deeper than the page draws.");
    const button = document.getElementById("poster");
    button.disabled = true;
    notice(`Drawing a ${s.width}x${s.height} poster...`);
    posterWorker ??= new Worker("explore-worker.js");
    const made = await new Promise((done) => {
      posterWorker.onmessage = ({ data }) => done(data);
      posterWorker.onerror = (event) => (event.preventDefault(), (posterWorker = null), done({ failed: event.message || "the poster's worker failed" }));
      posterWorker.postMessage({ id: 0, poster: true, view: v, width: s.width, height: s.height, texts: [] });
    });
    button.disabled = false;
    if (made.failed) return notice(`No poster: ${made.failed}.`);
    let n = 0;
    try {
      n = (Number(localStorage.getItem("kelp-orbit-last-picture")) || 0) + 1;
      localStorage.setItem("kelp-orbit-last-picture", String(n));
    } catch {
      n = 1;
    }
    const name = `KELP${String(n).padStart(4, "0")}.PNG`;
    const link = document.createElement("a");
    link.href = URL.createObjectURL(made.picture);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    self.kelpLastPoster = { ...made, name, view: v };  // for the page's tests
    notice(`Poster ${name} saved (${s.width}x${s.height}, ${(made.totalMs / 1000).toFixed(1)} s).`);
  }
  document.getElementById("poster").onclick = poster;
  document.getElementById("poster-size").addEventListener("keydown", (event) => {
    if (event.key === "Enter") poster();
  });

  // --- The address -----------------------------------------------------------------------

  function readAddress() {
    const { view: named, error } = E.parse(location.hash);
    if (error) notice(`The view in this address was not used: ${error}.`);
    return named ?? { ...E.StartView };
  }

  window.addEventListener("hashchange", () => {
    if (location.hash === "#" + E.format(view)) return;
    moveTo(readAddress());
  });

  // --- Start -----------------------------------------------------------------------------

  const ReloadedForHeaders = "kelp-orbit-reloaded-for-headers";

  async function start() {
    navigator.serviceWorker?.register("sw.js").catch(() => {});
    if (!self.crossOriginIsolated) {
      // As the program's page: a host without the two headers gets them from the service worker.
      try {
        if (navigator.serviceWorker && !sessionStorage.getItem(ReloadedForHeaders)) {
          await navigator.serviceWorker.ready;
          if (!navigator.serviceWorker.controller)
            await new Promise((done) => navigator.serviceWorker.addEventListener("controllerchange", done, { once: true }));
          sessionStorage.setItem(ReloadedForHeaders, "1");
          location.reload();
          return;
        }
      } catch {}
      document.body.dataset.state = "unisolated";
      notice("The explorer cannot start here: it shares memory between its workers, which a browser allows only when the server sends " +
        "Cross-Origin-Opener-Policy: same-origin and Cross-Origin-Embedder-Policy: require-corp. See the README on serving the page.");
      return;
    }
    try {
      sessionStorage.removeItem(ReloadedForHeaders);
    } catch {}
    view = readAddress();
    limitField.value = String(view.limit);
    worker = new Worker("explore-worker.js");
    worker.onmessage = ({ data }) => {
      if (data.live) {
        live = new Int32Array(data.live.memory, data.live.at, 1);
        if (Atomics.load(live, 0) < asked) Atomics.store(live, 0, asked);
        return;
      }
      if (data.failed) {
        notice(`No picture: ${data.failed}.`);
        return;
      }
      pictureDrawn(data);
    };
    worker.onerror = (event) => notice(`The explorer's worker failed: ${event.message}`);
    new ResizeObserver(layout).observe(stage);
    layout();
  }

  start();
})();
