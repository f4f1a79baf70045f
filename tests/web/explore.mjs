// The explorer in the page (explore.html) in a real headless Chromium: at rest its canvas is
// kelp-orbit-render's still of the view (turned by --rotate 90) byte for byte; fingers pan
// and pinch it by dispatched touch events; its address names the view and a fresh profile
// opening it lands on the same picture; it fits a phone either way up.
//
//   node tests/web/explore.mjs --site build-web/site --render build/render/kelp-orbit-render
//
// Exits with 77 (skipped) only when no browser can be started.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { after, afterEach, before, test } from "node:test";
import { parseArgs } from "node:util";

import { openPage, SkipCode, startBrowser, startServer, waitForState } from "./browser.mjs";

const { values: options } = parseArgs({ options: { site: { type: "string" }, render: { type: "string" } } });
assert.ok(options.site && options.render, "usage: explore.mjs --site DIR --render EXE");

const started = await startBrowser();
if (!started.browser) {
  console.log(`SKIPPED: no browser can be started: ${started.reason}`);
  process.exit(SkipCode);
}
const { browser } = started;

const Phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const Small = { width: 640, height: 480 };
const WaitMs = 60000;

let server, url;
let problems = [];
let kept = [];
let contexts = [];

before(async () => ({ server, url } = await startServer(options.site)));
after(async () => {
  await started.close();
  server.close();
});
afterEach(async () => {
  for (const c of contexts) await c.close();
  contexts = [];
  const reported = problems;
  const folders = kept;
  problems = [];
  kept = [];
  assert.deepEqual(reported, [], "the page reported errors");
  for (const dir of folders) rmSync(dir, { recursive: true, force: true });
});

async function explorer(viewport = Small, fragment = "") {
  const { context, page } = await openPage(browser, `${url}explore.html${fragment}`, problems, viewport);
  contexts.push(context);
  await waitForState(page, "running", WaitMs);
  return page;
}

// The view's one-line form once the picture is at rest.
const atRest = (page) =>
  page.waitForFunction(() => document.body.dataset.rest, { timeout: WaitMs, polling: 20 }).then((h) => h.jsonValue());
const whenMoved = (page, from) =>
  page.waitForFunction((f) => (document.body.dataset.rest && document.body.dataset.rest !== f ? document.body.dataset.rest : null), { timeout: WaitMs, polling: 20 }, from).then((h) => h.jsonValue());

// The renderer's picture of a one-line view at the canvas's size, turned as the explorer's,
// compared with the canvas pixel for pixel; the number of differing pixels.
async function differsFromRenderer(page, line) {
  const size = await page.$eval("#picture", (c) => [c.width, c.height]);
  const dir = mkdtempSync(join(tmpdir(), "kelp-explore-"));
  kept.push(dir);
  const words = Object.fromEntries(line.split(" ").map((w) => w.split("=")));
  const args = ["--centre", words.centre, "--zoom", words.zoom, "--limit", words.limit, "--size", `${size[0]}x${size[1]}`, "--rotate", "90", "-q", "-o", join(dir, "still.png")];
  if (words.julia) args.push("--julia", words.julia);
  const run = spawnSync(resolve(options.render), args, { encoding: "utf8" });
  assert.equal(run.status, 0, run.stderr);
  const still = readFileSync(join(dir, "still.png")).toString("base64");
  return page.evaluate(async (png) => {
    const image = await createImageBitmap(new Blob([Uint8Array.from(atob(png), (c) => c.charCodeAt(0))]));
    const canvas = document.getElementById("picture");
    if (image.width !== canvas.width || image.height !== canvas.height) return `${image.width}x${image.height} against ${canvas.width}x${canvas.height}`;
    const copy = new OffscreenCanvas(image.width, image.height);
    const g = copy.getContext("2d");
    g.drawImage(image, 0, 0);
    const want = g.getImageData(0, 0, image.width, image.height).data;
    const shown = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let n = 0;
    for (let i = 0; i < want.length; i += 4) n += want[i] !== shown[i] || want[i + 1] !== shown[i + 1] || want[i + 2] !== shown[i + 2];
    return n;
  }, still);
}

test("at rest the picture is kelp-orbit-render's still of the view, byte for byte", { timeout: 180000 }, async () => {
  const views = [
    ["", "centre=0,0 zoom=1 limit=256"],
    ["#explore&centre=-0.75,0.1&zoom=3&limit=200", "centre=-0.75,0.1 zoom=3 limit=200"],
    ["#explore&centre=-0.743643887037158,0.131825904205311&zoom=2000000&limit=256", "centre=-0.743643887037158,0.131825904205311 zoom=2e+06 limit=256"],
    ["#explore&centre=-0.7436,0.1318&zoom=300&limit=3000", "centre=-0.7436,0.1318 zoom=300 limit=3000"],
    ["#explore&centre=0,0&zoom=0.7&limit=300&julia=-0.8,0.156", "centre=0,0 zoom=0.7 limit=300 julia=-0.8,0.156"],
  ];
  const page = await explorer();
  for (const [fragment, line] of views) {
    if (fragment) await page.evaluate((f) => (location.hash = f), fragment);
    await page.waitForFunction((l) => document.body.dataset.rest === l, { timeout: WaitMs, polling: 20 }, line);
    assert.equal(await differsFromRenderer(page, line), 0, line);
  }
  // Past limit 256 as deep as the renderer takes its deep path, the limit goes down to 256.
  await page.evaluate(() => (location.hash = "#explore&centre=-0.7436,0.1318&zoom=2e6&limit=3000"));
  const lowered = "centre=-0.7436,0.1318 zoom=2e+06 limit=256";
  await page.waitForFunction((l) => document.body.dataset.rest === l, { timeout: WaitMs, polling: 20 }, lowered);
  assert.match(await page.$eval("#notice", (n) => n.textContent), /^At this depth the page draws limits up to 256/);
  assert.equal(await page.$eval("#limit", (f) => f.value), "256");
  assert.equal(await differsFromRenderer(page, lowered), 0, lowered);
});

// The explorer's own arithmetic, as the page does it: what a gesture must give.
const step = (v, w, h) => (0.024 / v.zoom) * (180 / Math.min(w, h));
const pointAt = (v, w, h, x, y) => [v.centreX + (x - w / 2) * step(v, w, h), v.centreY + (h / 2 - 1 - y) * step(v, w, h)];
const viewOf = (line) => {
  const w = Object.fromEntries(line.split(" ").map((p) => p.split("=")));
  const [centreX, centreY] = w.centre.split(",").map(Number);
  return { centreX, centreY, zoom: Number(w.zoom), limit: Number(w.limit) };
};

// Fingers through the DevTools protocol, at CSS pixels of the page.
async function fingers(page) {
  const cdp = await page.createCDPSession();
  const points = (list) => list.map(([x, y], id) => ({ x, y, id }));
  const send = (type, list) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points(list) });
  return {
    down: (list) => send("touchStart", list),
    move: (list) => send("touchMove", list),
    up: () => send("touchEnd", []),
  };
}

// The picture's place on the page and its pixels a CSS pixel.
const pictureBox = (page) =>
  page.$eval("#picture", (c) => {
    const b = c.getBoundingClientRect();
    return { left: b.left, top: b.top, width: c.width, height: c.height, ratio: c.width / b.width };
  });

test("on a phone one finger pans, two pinch about their middle and a double tap zooms in, by touch events", { timeout: 180000 }, async () => {
  const page = await explorer(Phone, "#explore&centre=-0.5,0&zoom=1&limit=64");
  const touch = await fingers(page);
  let line = await atRest(page);
  const box = await pictureBox(page);
  assert.equal(box.ratio, 3, "a canvas pixel is not a device pixel");
  const picture = ([x, y]) => [(x - box.left) * box.ratio, (y - box.top) * box.ratio];

  // One finger, 60 CSS pixels right and 90 down in steps: the point under it follows it.
  let before = viewOf(line);
  let from = [150, 300], to = [210, 390];
  await touch.down([from]);
  for (let i = 1; i <= 6; ++i) {
    await touch.move([[from[0] + (to[0] - from[0]) * (i / 6), from[1] + (to[1] - from[1]) * (i / 6)]]);
    await new Promise((done) => setTimeout(done, 16));
  }
  assert.equal(await page.evaluate(() => document.body.dataset.rest ?? null), null, "at rest while the finger moves");
  await touch.up();
  line = await whenMoved(page, line);
  let after = viewOf(line);
  const held = pointAt(before, box.width, box.height, ...picture(from));
  const now = pointAt(after, box.width, box.height, ...picture(to));
  assert.ok(Math.abs(held[0] - now[0]) < 1e-9 && Math.abs(held[1] - now[1]) < 1e-9, `the point under the finger did not follow it: ${held} against ${now}`);
  assert.equal(after.zoom, before.zoom);
  assert.equal(await differsFromRenderer(page, line), 0, line);
  // The view at rest came in passes: a point of each 16x16 block, of each 4x4, then all.
  const drawn = await page.evaluate(() => self.kelpExploreTimings.pictures);
  const passes = [16, 4, 1].map((n) => drawn.lastIndexOf(`${Math.ceil(box.width / n)}x${Math.ceil(box.height / n)} ${line}`));
  assert.ok(passes[0] >= 0 && passes[0] < passes[1] && passes[1] < passes[2], `not in passes: ${drawn.slice(-4).join("; ")}`);

  // Two fingers spread from 100 to 200 CSS pixels apart about (200, 400): twice the zoom,
  // the point under their middle stays under it.
  before = after;
  const mid = [200, 400];
  await touch.down([[150, 400], [250, 400]]);
  for (let i = 1; i <= 5; ++i) {
    const half = 50 + 10 * i;
    await touch.move([[mid[0] - half, 400], [mid[0] + half, 400]]);
    await new Promise((done) => setTimeout(done, 16));
  }
  await touch.up();
  line = await whenMoved(page, line);
  after = viewOf(line);
  assert.ok(Math.abs(after.zoom / before.zoom - 2) < 1e-12, `pinched to ${after.zoom / before.zoom}x`);
  const a = pointAt(before, box.width, box.height, ...picture(mid));
  const b = pointAt(after, box.width, box.height, ...picture(mid));
  assert.ok(Math.abs(a[0] - b[0]) < 1e-9 && Math.abs(a[1] - b[1]) < 1e-9, "the point between the fingers moved");
  assert.equal(await differsFromRenderer(page, line), 0, line);

  // A double tap: four times the zoom about the tapped point.
  before = after;
  const tap = [120, 500];
  for (let i = 0; i < 2; ++i) {
    await touch.down([tap]);
    await touch.up();
    await new Promise((done) => setTimeout(done, 60));
  }
  line = await whenMoved(page, line);
  after = viewOf(line);
  assert.ok(Math.abs(after.zoom / before.zoom - 4) < 1e-12, `a double tap zoomed ${after.zoom / before.zoom}x`);
  const c = pointAt(before, box.width, box.height, ...picture(tap));
  const d = pointAt(after, box.width, box.height, ...picture(tap));
  assert.ok(Math.abs(c[0] - d[0]) < 1e-9 && Math.abs(c[1] - d[1]) < 1e-9, "the tapped point moved");
  assert.equal(await differsFromRenderer(page, line), 0, line);
});

test("the address names the view at rest, every digit, and a fresh profile opening it lands on the same picture", { timeout: 120000 }, async () => {
  const a = await explorer(Small, "#explore&centre=-0.75,0.1&zoom=3&limit=200");
  let line = await atRest(a);
  await a.mouse.move(320, 300);
  await a.mouse.wheel({ deltaY: -100 });
  await a.mouse.move(300, 280);
  await a.mouse.down();
  await a.mouse.move(260, 250, { steps: 4 });
  await a.mouse.up();
  line = await whenMoved(a, line);
  await a.waitForFunction(() => location.hash.startsWith("#explore&centre="), { timeout: 5000 });
  const hash = await a.evaluate(() => location.hash);
  const v = viewOf(line);
  assert.equal(hash, `#explore&centre=${line.split(" ")[0].slice(7)}&zoom=${line.split(" ")[1].slice(5)}&limit=${v.limit}`);
  assert.ok(Math.abs(v.zoom / 3 - 2) < 1e-12, `a wheel notch zoomed ${v.zoom / 3}x`);

  await a.browserContext().overridePermissions(url, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
  await a.click("#copy");
  const copied = await a.evaluate(() => navigator.clipboard.readText());
  assert.equal(copied, `${url}explore.html${hash}`);
  const first = await a.$eval("#picture", (c) => c.toDataURL());

  const b = await explorer(Small, hash);
  assert.equal(await atRest(b), line);
  assert.equal(await b.$eval("#picture", (c) => c.toDataURL()), first, "the link's picture differs");
  assert.equal(await differsFromRenderer(b, line), 0, line);
});

test("an address that is no view is said and the start-up view shown; the limit field refuses what is no limit", { timeout: 120000 }, async () => {
  const cases = [
    ["#explore&centre=1,2,3&zoom=1", "the centre is two decimal numbers with a comma between them"],
    ["#explore&centre=0,0", "zoom= is missing"],
    ["#explore&centre=0,0&zoom=0", "the zoom is a decimal number of at least 0.01"],
    ["#explore&centre=0,0&zoom=1&limit=0", "the limit is a whole number from 1 to 1000000"],
    ["#explore&centre=0,0&zoom=1&colour=red", '"colour=red" is none of centre=, zoom=, limit=, julia='],
    ["#mandelbrot&centre=0,0&zoom=1x1&limit=15", 'it does not start with "explore"'],
    ["#explore%E0%A4%A", "it is not a valid address"],
  ];
  for (const [fragment, reason] of cases) {
    const page = await explorer(Small, fragment);
    assert.equal(await atRest(page), "centre=0,0 zoom=1 limit=256", fragment);
    assert.equal(await page.$eval("#notice", (n) => n.textContent), `The view in this address was not used: ${reason}.`);
    await page.browserContext().close();
    contexts.pop();
  }
  const page = await explorer(Small);
  let line = await atRest(page);
  for (const bad of ["0", "x", "10000001", "-5"]) {
    await page.$eval("#limit", (f, v) => ((f.value = v), f.dispatchEvent(new Event("change"))), bad);
    assert.match(await page.$eval("#notice", (n) => n.textContent), /^The limit is a whole number from 1 to 1000000\.$/);
    assert.equal(await page.$eval("#limit", (f) => f.value), "256");
  }
  await page.$eval("#limit", (f) => ((f.value = "40"), f.dispatchEvent(new Event("change"))));
  line = await whenMoved(page, line);
  assert.equal(line, "centre=0,0 zoom=1 limit=40");
  assert.equal(await differsFromRenderer(page, line), 0, line);
});

test("at 360x640 either way up every control is a 44-pixel target with 14-pixel text, and the picture fills the rest", { timeout: 120000 }, async () => {
  for (const viewport of [
    { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
    { width: 640, height: 360, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true },
  ]) {
    const page = await explorer(viewport);
    await atRest(page);
    const look = await page.evaluate(() => {
      const small = [];
      for (const e of document.querySelectorAll("#bar a, #bar button, #bar input")) {
        const b = e.getBoundingClientRect();
        if (b.width < 44 || b.height < 44 || b.right > innerWidth + 0.5 || b.bottom > innerHeight) small.push(`${e.id} ${b.width}x${b.height}`);
      }
      for (const e of document.querySelectorAll("#bar, #bar *, #status, #notice"))
        if (e.textContent.trim() && parseFloat(getComputedStyle(e).fontSize) < 14) small.push(`${e.id || e.tagName} text ${getComputedStyle(e).fontSize}`);
      const c = document.getElementById("picture");
      const r = c.getBoundingClientRect();
      const bar = document.getElementById("bar").getBoundingClientRect();
      return {
        small,
        scrolls: document.documentElement.scrollWidth > innerWidth || document.documentElement.scrollHeight > innerHeight,
        pixels: c.width === Math.round(r.width * devicePixelRatio) && c.height === Math.round(r.height * devicePixelRatio),
        fills: Math.abs(r.bottom - innerHeight) < 1 && Math.abs(r.width - innerWidth) < 1 && Math.abs(r.top - bar.bottom) < 1,
      };
    });
    assert.deepEqual(look, { small: [], scrolls: false, pixels: true, fills: true }, JSON.stringify(viewport));
  }
});

test("the program's page and the explorer link to each other, and the whole site is under 500 KB gzipped", { timeout: 60000 }, async () => {
  const page = await explorer(Small);
  await page.click("#program");
  await waitForState(page, "running", WaitMs);
  assert.equal(await page.evaluate(() => location.pathname), "/");
  await page.click("#explorer");
  await waitForState(page, "running", WaitMs);
  assert.equal(await page.evaluate(() => location.pathname), "/explore.html");
  const { readdirSync } = await import("node:fs");
  const { gzipSync } = await import("node:zlib");
  let gzipped = 0;
  for (const entry of readdirSync(options.site, { recursive: true, withFileTypes: true }))
    if (entry.isFile()) gzipped += gzipSync(readFileSync(join(entry.parentPath ?? entry.path, entry.name)), { level: 9 }).length;
  assert.ok(gzipped < 500 * 1024, `the site is ${gzipped} bytes gzipped`);
});

test("a poster of the view at the size typed is kelp-orbit-render's picture of it", { timeout: 120000 }, async () => {
  const page = await explorer(Small, "#explore&centre=-0.1,0.8&zoom=12&limit=300");
  const line = await atRest(page);
  await page.$eval("#poster-size", (f) => (f.value = "301x97"));
  await page.click("#poster");
  await page.waitForFunction(() => self.kelpLastPoster, { timeout: WaitMs });
  const made = await page.evaluate(async () => {
    const bytes = new Uint8Array(await self.kelpLastPoster.picture.arrayBuffer());
    let text = "";
    for (const b of bytes) text += String.fromCharCode(b);
    return btoa(text);
  });
  const dir = mkdtempSync(join(tmpdir(), "kelp-explore-poster-"));
  kept.push(dir);
  const w = Object.fromEntries(line.split(" ").map((p) => p.split("=")));
  const run = spawnSync(resolve(options.render), ["--centre", w.centre, "--zoom", w.zoom, "--limit", w.limit, "--size", "301x97", "--rotate", "90", "-q", "-o", join(dir, "still.png")], { encoding: "utf8" });
  assert.equal(run.status, 0, run.stderr);
  const still = readFileSync(join(dir, "still.png")).toString("base64");
  const differing = await page.evaluate(async (a, b) => {
    const pixels = async (base64) => {
      const image = await createImageBitmap(new Blob([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))]));
      const canvas = new OffscreenCanvas(image.width, image.height);
      const g = canvas.getContext("2d");
      g.drawImage(image, 0, 0);
      return { size: `${image.width}x${image.height}`, data: g.getImageData(0, 0, image.width, image.height).data };
    };
    const [x, y] = [await pixels(a), await pixels(b)];
    if (x.size !== y.size) return `${x.size} against ${y.size}`;
    let n = 0;
    for (let i = 0; i < x.data.length; ++i) n += x.data[i] !== y.data[i];
    return n;
  }, made, still);
  assert.equal(differing, 0, `the explorer's poster differs from the renderer's (see ${dir})`);
  assert.match(await page.$eval("#notice", (n) => n.textContent), /^Poster KELP0001\.PNG saved \(301x97, /);
});
