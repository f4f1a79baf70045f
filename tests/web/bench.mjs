// The web page's size and speed, measured in Debian's headless Chromium:
// - the site's bytes, raw and gzipped file by file (as a server would send them);
// - the time from the start of a page load to the first frame shown (state "running");
// - the worst-case plot (bench/worstcase.h) in the browser, with the page showing its
//   frames, beside the window's BM_PlotScan of the same plot, both in this one run.
//
// - a 1800x1800 poster of the full view made in the page beside kelp-orbit-render's;
// - the explorer (explore.html) at 390x844 (device scale 3) and 1280x800: the preview of each
//   step of a pinch, and the time to the exact picture at rest beside kelp-orbit-render's
//   still of the same view and size (the whole process) and the native explorer's engine
//   (bench-explore --rest) on the same screen and view, and a view at zoom 1e6.
//
//   node tests/web/bench.mjs --site build-web/site --bench-site build-web/bench-site \
//        [--native build-bench/bench/bench-window] [--render build/render/kelp-orbit-render] \
//        [--explore build-bench/bench/bench-explore]
import { spawnSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { parseArgs } from "node:util";
import { gzipSync } from "node:zlib";

import { openPage, startBrowser, startServer, waitForState } from "./browser.mjs";

const { values: options } = parseArgs({
  options: { site: { type: "string" }, "bench-site": { type: "string" }, native: { type: "string" }, render: { type: "string" }, explore: { type: "string" } },
});
const Loads = 5;

function siteSize(site) {
  let raw = 0,
    gzipped = 0;
  for (const entry of readdirSync(site, { recursive: true, withFileTypes: true })) {
    if (!entry.isFile()) continue;
    const bytes = readFileSync(join(entry.parentPath ?? entry.path, entry.name));
    raw += bytes.length;
    gzipped += gzipSync(bytes, { level: 9 }).length;
  }
  return { raw, gzipped };
}

// Milliseconds from the start of the load to the first frame, for each of Loads fresh loads.
async function firstFrames(browser, url) {
  const times = [];
  for (let i = 0; i < Loads; ++i) {
    const problems = [];
    const { context, page } = await openPage(browser, url, problems);
    await waitForState(page, "running");
    times.push(await page.evaluate(() => performance.getEntriesByName("kelp-first-frame")[0].startTime));
    await context.close();
    if (problems.length) throw new Error(problems.join("\n"));
  }
  return times.sort((a, b) => a - b);
}

async function browserPlot(browser, url) {
  const problems = [];
  const { context, page } = await openPage(browser, url, problems);
  await waitForState(page, "ended", 120000);
  const text = await page.$eval("#text", (e) => e.textContent);
  await context.close();
  if (problems.length) throw new Error(problems.join("\n"));
  const median = (name) => Number(new RegExp(`${name} median ([0-9.]+)`).exec(text)?.[1]);
  return { ms: median("plot_ms"), ns: median("ns_per_update"), text };
}

function nativePlot(executable) {
  const run = spawnSync(
    executable,
    ["--benchmark_filter=^BM_PlotScan/", "--benchmark_format=json", "--benchmark_repetitions=5"],
    { encoding: "utf8", env: { ...process.env, SDL_VIDEODRIVER: "dummy" } },
  );
  if (run.status !== 0) throw new Error(`${executable} failed: ${run.stderr}`);
  const median = JSON.parse(run.stdout).benchmarks.find((b) => b.aggregate_name === "median");
  return { ms: median.real_time, ns: median.per_update * 1e9 };
}

const Posters = 5;

// Milliseconds for each of Posters 1800x1800 posters of the start-up view in one page, from
// the click to the PNG (the first also starts the poster's workers), and the time the
// module's threads took alone.
async function pagePosters(browser, url) {
  const problems = [];
  const { context, page } = await openPage(browser, url, problems);
  await waitForState(page, "running");
  const times = [];
  for (let i = 0; i < Posters; ++i) {
    await page.evaluate(() => (self.kelpLastPoster = null));
    const startedAt = Date.now();
    await page.click("#poster");
    await page.waitForFunction(() => self.kelpLastPoster, { timeout: 120000, polling: 5 });
    const { computedMs, totalMs } = await page.evaluate(() => self.kelpLastPoster);
    times.push({ clickMs: Date.now() - startedAt, computedMs, totalMs });
  }
  await context.close();
  if (problems.length) throw new Error(problems.join("\n"));
  return times;
}

function nativePoster(executable) {
  const dir = mkdtempSync(join(tmpdir(), "kelp-bench-poster-"));
  const times = [];
  try {
    for (let i = 0; i < Posters; ++i) {
      const startedAt = process.hrtime.bigint();
      const run = spawnSync(executable, ["--size", "1800x1800", "-q", "-o", join(dir, "poster.png")]);
      if (run.status !== 0) throw new Error(`${executable} failed: ${run.stderr}`);
      times.push(Number(process.hrtime.bigint() - startedAt) / 1e6);
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
  return times.sort((a, b) => a - b);
}

// The explorer's preview of each of the steps of a pinch, and its time to the exact picture
// once the fingers are lifted, at a viewport; the view it rested on and the picture's size.
async function explorerPinch(browser, url, viewport, fragment) {
  const problems = [];
  const { context, page } = await openPage(browser, `${url}explore.html${fragment}`, problems, viewport);
  await waitForState(page, "running", 60000);
  await page.waitForFunction(() => document.body.dataset.rest, { timeout: 60000, polling: 5 });
  const cdp = await page.createCDPSession();
  const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
  const [cx, cy] = [viewport.width / 2, viewport.height / 2 + 40];
  await page.evaluate(() => (self.kelpExploreTimings.previewMs.length = 0));
  await touch("touchStart", [[cx - 50, cy], [cx + 50, cy]]);
  for (let i = 1; i <= 20; ++i) {
    await touch("touchMove", [[cx - 50 - 2 * i, cy], [cx + 50 + 2 * i, cy]]);
    await new Promise((done) => setTimeout(done, 16));
  }
  await page.evaluate(() => delete document.body.dataset.rest);
  await touch("touchEnd", []);
  await page.waitForFunction(() => document.body.dataset.rest, { timeout: 60000, polling: 5 });
  const result = await page.evaluate(() => ({
    previews: [...self.kelpExploreTimings.previewMs].sort((a, b) => a - b),
    exactMs: self.kelpExploreTimings.exactMs.at(-1),
    line: document.body.dataset.rest,
    size: [document.getElementById("picture").width, document.getElementById("picture").height],
  }));
  await context.close();
  if (problems.length) throw new Error(problems.join("\n"));
  return result;
}

function nativeStill(executable, line, [width, height]) {
  const w = Object.fromEntries(line.split(" ").map((p) => p.split("=")));
  const dir = mkdtempSync(join(tmpdir(), "kelp-bench-still-"));
  const times = [];
  try {
    for (let i = 0; i < 3; ++i) {
      const startedAt = process.hrtime.bigint();
      const run = spawnSync(executable, ["--centre", w.centre, "--zoom", w.zoom, "--limit", w.limit, "--size", `${width}x${height}`, "--rotate", "90", "-q", "-o", join(dir, "still.png")]);
      if (run.status !== 0) throw new Error(`${executable} failed: ${run.stderr}`);
      times.push(Number(process.hrtime.bigint() - startedAt) / 1e6);
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
  return times.sort((a, b) => a - b)[1];
}

// The native explorer's time to rest on the same screen and view.
function nativeExplorer(executable, line, [width, height]) {
  const w = Object.fromEntries(line.split(" ").map((p) => p.split("=")));
  const [x, y] = w.centre.split(",");
  const run = spawnSync(executable, ["--rest", x, y, w.zoom, w.limit, `${width}x${height}`], { encoding: "utf8" });
  if (run.status !== 0) throw new Error(`${executable} failed: ${run.stderr}`);
  return Number(/rest_ms ([0-9.]+)/.exec(run.stdout)[1]);
}

const started = await startBrowser();
if (!started.browser) {
  console.log(`no browser can be started: ${started.reason}`);
  process.exit(1);
}
const site = await startServer(options.site);
const bench = await startServer(options["bench-site"]);
try {
  const size = siteSize(options.site);
  console.log(`site: ${size.raw} bytes, ${size.gzipped} bytes gzipped (limit 500 KB)`);
  const frames = await firstFrames(started.browser, site.url);
  console.log(`first frame: median ${frames[Loads >> 1].toFixed(0)} ms, slowest ${frames.at(-1).toFixed(0)} ms of ${Loads} loads (limit 1000 ms)`);
  const web = await browserPlot(started.browser, bench.url);
  console.log(`worst-case plot in the browser: ${web.ms.toFixed(2)} ms (${web.ns.toFixed(2)} ns per update), median of 15`);
  if (options.native) {
    const native = nativePlot(options.native);
    console.log(`worst-case plot in the window:  ${native.ms.toFixed(2)} ms (${native.ns.toFixed(2)} ns per update), median of 5`);
    console.log(`browser / window: ${(web.ms / native.ms).toFixed(2)} (limit 2)`);
  }
  const posters = await pagePosters(started.browser, site.url);
  const later = posters.slice(1).map((p) => p.totalMs).sort((a, b) => a - b);
  console.log(`1800x1800 poster in the page: first ${posters[0].totalMs.toFixed(0)} ms (workers starting), then median ${later[later.length >> 1].toFixed(0)} ms ` +
    `(threads ${posters.slice(1).map((p) => p.computedMs.toFixed(0)).join("/")} ms; click to file ${posters.slice(1).map((p) => p.clickMs).join("/")} ms)`);
  if (options.render) {
    const native = nativePoster(options.render);
    console.log(`1800x1800 poster by kelp-orbit-render: median ${native[Posters >> 1].toFixed(0)} ms (the whole process)`);
    console.log(`page / renderer: ${(later[later.length >> 1] / native[Posters >> 1]).toFixed(2)} (limit 3)`);
  }
  for (const [name, viewport] of [
    ["390x844 x3", { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }],
    ["1280x800", { width: 1280, height: 800, hasTouch: true }],
  ]) {
    for (const fragment of ["#explore&centre=-0.75,0.1&zoom=3&limit=256", "#explore&centre=-0.743643887037158,0.131825904205311&zoom=1e6&limit=256"]) {
      const e = await explorerPinch(started.browser, site.url, viewport, fragment);
      const p = (q) => e.previews[Math.min(e.previews.length - 1, Math.floor(q * e.previews.length))];
      let text = `explorer ${name} (${e.size.join("x")} pixels) ${e.line}: preview median ${p(0.5).toFixed(1)} ms, 95% ${p(0.95).toFixed(1)} ms, ` +
        `slowest ${e.previews.at(-1).toFixed(1)} ms of ${e.previews.length} (goal 16 ms); exact at rest ${e.exactMs.toFixed(0)} ms`;
      if (options.render) {
        const native = nativeStill(options.render, e.line, e.size);
        text += `, kelp-orbit-render's still ${native.toFixed(0)} ms (the whole process), page / renderer ${(e.exactMs / native).toFixed(2)} (goal 3)`;
      }
      if (options.explore) {
        const native = nativeExplorer(options.explore, e.line, e.size);
        text += `; kelp-orbit-explore's engine ${native.toFixed(0)} ms, page / explorer ${(e.exactMs / native).toFixed(2)} (goal 3)`;
      }
      console.log(text);
    }
  }
} finally {
  await started.close();
  site.server.close();
  bench.server.close();
}
