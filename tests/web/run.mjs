// The web page in a real headless Chromium, driven with real input events over the DevTools
// protocol: what the canvas shows must be what kelp-orbit-replay draws for the same actions,
// the files must live in the browser's storage, and nothing may be reported as an error.
//
//   node tests/web/run.mjs --site build-web/site --replay build/hosts/replay/kelp-orbit-replay \
//        --render build/render/kelp-orbit-render
//
// Exits with 77 (skipped) only when no browser can be started.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { request as httpRequest } from "node:http";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { after, afterEach, before, test } from "node:test";
import { parseArgs } from "node:util";
import { gunzipSync } from "node:zlib";

import { serveSite } from "../../hosts/web/serve.mjs";
import { openPage, SkipCode, startBrowser, startServer, waitForState } from "./browser.mjs";

const { values: options } = parseArgs({ options: { site: { type: "string" }, replay: { type: "string" }, render: { type: "string" } } });
assert.ok(options.site && options.replay && options.render, "usage: run.mjs --site DIR --replay EXE --render EXE");

const started = await startBrowser();
if (!started.browser) {
  console.log(`SKIPPED: no browser can be started: ${started.reason}`);
  process.exit(SkipCode);
}
const { browser } = started;

// Screen positions (0-based columns and rows, as the pointer reads them).
const StartIcon = [20, 180];
const FileIcon = [50, 180];
const MagnifyUp = [95, 68];  // the right-hand slider's upper arrow
const PlotArea = [250, 60];
const ExitOk = [135, 110];  // the exit question's buttons
const ExitCancel = [185, 110];
const NameField = [120, 67];  // the file dialog at its first place
const DialogOk = [150, 125];
const LoadChoice = [123, 102];
const ResumeSpot = [220, 150];

const HoldMs = 100;        // how long a person holds a button
const FieldStartMs = 200;  // the name field waits for keys from the release that opened it
const WaitMs = 20000;

// A slow picture, as a parameter file: centre (-0.45, 0.56), magnification 100 times 100,
// limit 256, close to the set's edge, so that every row holds coloured pixels.
const SlowView = Uint8Array.from([11, 0, 100, 256, 100, -1, 5500, 0, 5600, 0, 0, 0, 0].flatMap((w) => [w & 255, (w >> 8) & 255]));

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const temporary = (what) => mkdtempSync(join(tmpdir(), `kelp-web-${what}-`));

let server, url;
let problems = [];   // console errors and uncaught exceptions of the current test's pages
let kept = [];       // folders that show a failure; removed when the test passes
let contexts = [];

before(async () => ({ server, url } = await startServer(options.site)));
after(async () => {
  await started.close();
  server.close();
});
// A failed test keeps its folders and its pages' errors to itself: the next starts afresh.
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

async function newPage(viewport, prepare, address = url) {
  const { context, page } = await openPage(browser, address, problems, viewport, prepare);
  contexts.push(context);
  await waitForState(page, "running");
  return page;
}

// The replay run on a script in a folder of its own (with files put there first).
function replay(script, files = {}) {
  const dir = temporary("replay");
  kept.push(dir);
  for (const [name, data] of Object.entries(files)) writeFileSync(join(dir, name), data);
  writeFileSync(join(dir, "script.txt"), script);
  const run = spawnSync(resolve(options.replay), ["script.txt"], { cwd: dir, encoding: "utf8" });
  assert.equal(run.status, 0, `the replay failed in ${dir}: ${run.stderr}`);
  return dir;
}

// A session written once and done twice: as a replay script, whose dumps are the expected
// pictures, and with real input in the page, whose canvas must come to show them.
class Session {
  steps = [];
  at = [160, 100];
  moveTo(at) {
    this.at = at;
    this.steps.push({ kind: "move", at });
    return this.expect(`pointer-at-${at[0]}-${at[1]}`);
  }
  click(at, button) {
    this.moveTo(at);
    this.steps.push({ kind: "press", button }, { kind: "pause", ms: HoldMs }, { kind: "release", button });
    return this;
  }
  leftClick(at) {
    return this.click(at, "left");
  }
  rightClick(at) {
    return this.click(at, "right");
  }
  escape() {
    this.steps.push({ kind: "mainKey", key: "Escape", code: 27 });
    return this;
  }
  typeInField(text) {
    this.steps.push({ kind: "pause", ms: FieldStartMs }, { kind: "fieldText", text });
    return this;
  }
  enterInField() {
    this.steps.push({ kind: "fieldKey", key: "Enter", code: 13 });
    return this;
  }
  backspaceInField() {
    this.steps.push({ kind: "fieldKey", key: "Backspace", code: 8 });
    return this;
  }
  tabInField() {
    this.steps.push({ kind: "fieldKey", key: "Tab", code: 9 });
    return this;
  }
  // The name ended as the page ends it for a finger that touches the picture meanwhile: as
  // Enter (the next step's touch gives the key).
  nameEndedByTouch() {
    this.steps.push({ kind: "touchEndsName", code: 13 });
    return this;
  }
  // The left button pressed at one spot, the pointer taken to another, the button let go; and
  // the poll after, which draws the pointer again.
  drag(from, to) {
    this.moveTo(from);
    this.steps.push({ kind: "press", button: "left" });
    this.moveTo(to);
    this.steps.push({ kind: "release", button: "left" });
    return this.moveTo(to);
  }
  // Both buttons pressed over the spot, then let go together.
  bothButtons(at) {
    this.moveTo(at);
    this.steps.push({ kind: "both" });
    return this;
  }
  expect(label) {
    const n = this.steps.filter((s) => s.kind === "expect").length;
    this.steps.push({ kind: "expect", label: `${n}-${label}`, n });
    return this;
  }
  // Work done in the page at this point, which the replay does not see.
  inPage(work) {
    this.steps.push({ kind: "page", work });
    return this;
  }
  script() {
    let [x, y] = [160, 100];
    let buttons = 0;
    const bit = { left: 1, right: 2 };
    const lines = [];
    const mouse = () => lines.push(`mouse ${2 * x} ${y} ${buttons}`, "poll");
    for (const s of this.steps) {
      if (s.kind === "move") [x, y] = s.at, mouse();
      else if (s.kind === "press") (buttons |= bit[s.button]), mouse();
      else if (s.kind === "release") (buttons &= ~bit[s.button]), mouse();
      else if (s.kind === "both") (buttons = 3), mouse(), (buttons = 0), mouse();
      else if (s.kind === "mainKey") lines.push(`key ${s.code}`, "poll");
      else if (s.kind === "fieldText") lines.push(`type ${s.text}`);
      else if (s.kind === "fieldKey" || s.kind === "touchEndsName") lines.push(`key ${s.code}`);
      else if (s.kind === "expect") lines.push(`dump expect-${s.n}.bin`);
    }
    return lines.join("\n") + "\n";
  }
}

// The page position of the middle of a screen pixel.
async function pagePoint(page, [column, row]) {
  const r = await page.$eval("#screen", (c) => {
    const b = c.getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  return [r.left + ((column + 0.5) * r.width) / 320, r.top + ((row + 0.5) * r.height) / 200];
}

// Waits until the canvas shows exactly the dumped screen through its palette widened to
// 8 bits as the window widens it; on a timeout keeps both pictures and names them.
// The picture itself (0-based columns and rows, inclusive), which a comparison of the panel
// alone leaves out.
const PlotPicture = [131, 10, 310, 189];

async function expectPicture(page, dumpPath, label, timeout = WaitMs, without = null) {
  const dump = readFileSync(dumpPath);
  assert.equal(dump.length, 64768, `${dumpPath} is not a dump`);
  const encoded = dump.toString("base64");
  try {
    await page.waitForFunction(
      (data, without) => {
        if (!self.kelpExpected || self.kelpExpected.data !== data) {
          const raw = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
          const widen = (c) => (((c & 63) * 259 + 33) >> 6) & 255;
          const rgba = new Uint8ClampedArray(64000 * 4);
          for (let i = 0; i < 64000; ++i) {
            const p = 64000 + 3 * raw[i];
            rgba.set([widen(raw[p]), widen(raw[p + 1]), widen(raw[p + 2]), 255], 4 * i);
          }
          self.kelpExpected = { data, rgba };
        }
        const shown = document.getElementById("screen").getContext("2d").getImageData(0, 0, 320, 200).data;
        const want = self.kelpExpected.rgba;
        for (let i = 0; i < want.length; ++i) {
          const x = (i >> 2) % 320, y = Math.floor(i / 1280);
          if (without && x >= without[0] && x <= without[2] && y >= without[1] && y <= without[3]) continue;
          if (shown[i] !== want[i]) return false;
        }
        return true;
      },
      { polling: 50, timeout },
      encoded,
      without,
    );
  } catch (error) {
    const dir = temporary("failure");
    const [actual, expected, differing] = await page.evaluate(() => {
      const shown = document.getElementById("screen");
      const copy = document.createElement("canvas");
      copy.width = 320;
      copy.height = 200;
      copy.getContext("2d").putImageData(new ImageData(self.kelpExpected.rgba, 320, 200), 0, 0);
      const a = shown.getContext("2d").getImageData(0, 0, 320, 200).data;
      let n = 0;
      for (let i = 0; i < a.length; i += 4) n += a[i] !== self.kelpExpected.rgba[i] || a[i + 1] !== self.kelpExpected.rgba[i + 1] || a[i + 2] !== self.kelpExpected.rgba[i + 2];
      return [shown.toDataURL(), copy.toDataURL(), n];
    });
    writeFileSync(join(dir, `${label}-actual.png`), Buffer.from(actual.split(",")[1], "base64"));
    writeFileSync(join(dir, `${label}-expected.png`), Buffer.from(expected.split(",")[1], "base64"));
    assert.fail(`${label}: the canvas never showed what the replay drew (${differing} pixels differ; see ${dir})`);
  }
}

async function play(session, page, files = {}) {
  const dir = replay(session.script(), files);
  for (const s of session.steps) {
    if (s.kind === "move") await page.mouse.move(...(await pagePoint(page, s.at)));
    else if (s.kind === "press") await page.mouse.down({ button: s.button });
    else if (s.kind === "release") await page.mouse.up({ button: s.button });
    else if (s.kind === "both") await bothButtons(page);
    else if (s.kind === "mainKey" || s.kind === "fieldKey") await page.keyboard.press(s.key);
    else if (s.kind === "fieldText") await page.keyboard.type(s.text);
    else if (s.kind === "pause") await sleep(s.ms);
    else if (s.kind === "page") await s.work(page);
    else if (s.kind === "touchEndsName") await page.keyboard.press("Enter");
    else if (s.kind === "expect") await expectPicture(page, join(dir, `expect-${s.n}.bin`), s.label);
  }
}

// Right and left pressed, held, and let go as fingers do: the second more than a frame after
// the first, so that only the page's release hold makes the polls see both go up together.
const ReleaseGapMs = 20;
async function bothButtons(page) {
  await page.mouse.down({ button: "right" });
  await page.mouse.down({ button: "left" });
  await sleep(HoldMs);
  await page.mouse.up({ button: "left" });
  await sleep(ReleaseGapMs);
  await page.mouse.up({ button: "right" });
}

async function listedFiles(page) {
  return page.$$eval("#files li", (items) => items.map((li) => li.dataset.name));
}

// The bytes the list's download link gives.
async function downloaded(page, name) {
  const data = await page.$eval(`#files li[data-name="${name}"] a`, async (a) => [...new Uint8Array(await (await fetch(a.href)).arrayBuffer())]);
  return Buffer.from(data);
}

async function uploadFiles(page, named) {
  const dir = temporary("upload");
  kept.push(dir);
  for (const [name, data] of Object.entries(named)) writeFileSync(join(dir, name), data);
  const input = await page.$("#upload");
  await input.uploadFile(...Object.keys(named).map((name) => join(dir, name)));
}

const uploadFile = (page, name, data) => uploadFiles(page, { [name]: data });
const noticeSays = (page, pattern) =>
  page.waitForFunction((p) => new RegExp(p).test(document.getElementById("notice").textContent), { timeout: 5000 }, pattern.source);

const loadThroughDialog = (s, name) =>
  s.leftClick(FileIcon).leftClick(LoadChoice).leftClick(NameField).typeInField(name).enterInField().leftClick(DialogOk);
const saveThroughDialog = (s, name) =>
  s.rightClick(MagnifyUp).leftClick(FileIcon).leftClick(NameField).typeInField(name).enterInField().leftClick(DialogOk);

test("the page opens on the start-up screen, at the largest whole multiple, with crisp pixels", async () => {
  const page = await newPage();
  assert.equal(await page.title(), "Kelp Orbit");
  // The tab shows the program's own icon.
  await page.waitForFunction(() => document.querySelector("link[rel=icon]").href.startsWith("data:image/png;base64,"));
  const look = await page.$eval("#screen", (c) => ({
    width: c.width,
    height: c.height,
    shown: [c.getBoundingClientRect().width, c.getBoundingClientRect().height],
    rendering: getComputedStyle(c).imageRendering,
    cursor: getComputedStyle(c).cursor,
  }));
  // 1280x800 less the 240-pixel file list holds 3x (960x600), not 4x.
  assert.deepEqual(look, { width: 320, height: 200, shown: [960, 600], rendering: "pixelated", cursor: "none" });
  await play(new Session().expect("start-up"), page);
  // The 4:3 shape: 320x240 in proportion, still a whole multiple.
  await page.click("#shape");
  assert.deepEqual(await page.$eval("#screen", (c) => [c.getBoundingClientRect().width, c.getBoundingClientRect().height]), [960, 720]);
});

test("a plot by the start icon, a recentre and a zoom show what the replay draws", async () => {
  const page = await newPage();
  const s = new Session();
  s.leftClick(StartIcon).expect("default-plot");
  s.leftClick(PlotArea).expect("recentred");
  s.rightClick(MagnifyUp).expect("magnified");
  s.leftClick(StartIcon).expect("second-plot");
  await play(s, page);
});

test("the mouse maps through the 4:3 picture, and a right click brings no menu", async () => {
  const page = await newPage();
  await page.click("#shape");
  const menus = page.evaluate(() => new Promise((done) => {
    let shown = 0;
    window.addEventListener("contextmenu", (e) => (shown += !e.defaultPrevented), { capture: false });
    setTimeout(() => done(shown), 1500);
  }));
  await play(new Session().rightClick(MagnifyUp).expect("magnified").leftClick(StartIcon).expect("plotted"), page);
  assert.equal(await menus, 0);
});

// The exit question's black frame over the panel's slider area.
const exitQuestionShown = (page) =>
  page.$eval("#screen", (c) => {
    const d = c.getContext("2d").getImageData(81, 74, 45, 2).data;
    let black = 0;
    for (let i = 0; i < d.length; i += 4) black += d[i] === 0 && d[i + 1] === 0 && d[i + 2] === 0;
    return black >= 80;
  });

// Starts a plot and presses Escape delayMs after the release. True when that stopped the
// plot; false when the main loop read the key instead and asked the exit question.
async function plotStoppedByEscape(page, delayMs) {
  await page.mouse.move(...(await pagePoint(page, StartIcon)));
  await sleep(50);
  await page.mouse.down();
  await sleep(HoldMs);
  await page.mouse.up();
  await sleep(delayMs);
  await page.keyboard.press("Escape");
  await sleep(300);
  if (!(await exitQuestionShown(page))) return true;
  await page.mouse.move(...(await pagePoint(page, ExitCancel)));
  await page.mouse.down();
  await sleep(HoldMs);
  await page.mouse.up();
  await sleep(300);
  return false;
}

test("an uploaded file appears and loads; Escape stops its plot and both buttons let go together resume it", async () => {
  const page = await newPage();
  await uploadFile(page, "slow.set", SlowView);
  await page.waitForFunction(() => document.querySelector('#files li[data-name="SLOW.SET"]'));
  assert.deepEqual(await listedFiles(page), ["SLOW.SET"]);
  assert.deepEqual(await downloaded(page, "SLOW.SET"), Buffer.from(SlowView));

  // The view loaded through the dialog, as the replay loads it from its folder.
  await play(loadThroughDialog(new Session(), "slow").expect("loaded"), page, { "SLOW.SET": SlowView });

  // The plot is some tens of milliseconds long, and starts up to a frame after the release.
  let stopped = false;
  for (const delayMs of [25, 15, 35, 20, 30, 10, 40, 5]) if ((stopped = await plotStoppedByEscape(page, delayMs))) break;
  assert.ok(stopped, "no Escape landed during a plot in 8 attempts");
  const lastRowDone = await page.$eval("#screen", (c) => {
    const d = c.getContext("2d").getImageData(131, 189, 180, 1).data;
    let coloured = 0;
    for (let i = 0; i < d.length; i += 4) coloured += d[i] + d[i + 1] + d[i + 2] > 0;
    return coloured;
  });
  assert.equal(lastRowDone, 0, "the stopped plot still drew its last row");

  // Resumed, it finishes as the whole plot of the view, which the replay draws unstopped.
  const whole = loadThroughDialog(new Session(), "slow").leftClick(StartIcon).bothButtons(ResumeSpot).expect("resumed");
  const dir = replay(whole.script(), { "SLOW.SET": SlowView });
  await page.mouse.move(...(await pagePoint(page, ResumeSpot)));
  await sleep(50);
  await bothButtons(page);
  await expectPicture(page, join(dir, `expect-${whole.steps.at(-1).n}.bin`), "resumed");
});

test("a parameter file saved through the dialog is listed, survives a reload and loads again", async () => {
  const page = await newPage();
  const s = new Session();
  s.rightClick(MagnifyUp).expect("magnified");
  s.leftClick(FileIcon).expect("dialog");
  // Letters, digits, Backspace and Enter, as the window maps them.
  s.leftClick(NameField).typeInField("orbit9").backspaceInField().typeInField("7").enterInField().expect("named");
  s.leftClick(DialogOk).expect("saved");
  await play(s, page);
  await page.waitForFunction(() => document.querySelector('#files li[data-name="ORBIT7.SET"]'));
  const written = await downloaded(page, "ORBIT7.SET");
  const expectedDir = replay(s.script());
  assert.deepEqual(written, readFileSync(join(expectedDir, "ORBIT7.SET")));

  await page.reload();
  await waitForState(page, "running");
  assert.deepEqual(await listedFiles(page), ["ORBIT7.SET"]);
  await play(loadThroughDialog(new Session(), "orbit7").expect("loaded"), page, { "ORBIT7.SET": written });

  // Deleted from the list, it is gone from the storage and from the program's folder.
  await page.click('#files li[data-name="ORBIT7.SET"] button');
  await page.waitForFunction(() => !document.querySelector("#files li"));
  await page.reload();
  await waitForState(page, "running");
  assert.deepEqual(await listedFiles(page), []);
});

test("an upload whose name the program could not type is refused with a message", async () => {
  const page = await newPage();
  // Unicode upper-casing would make "SS.SET" of the first and "FI.SET" of the second.
  const refused = ["ß.set", "ﬁ.set", "ǆ.set", "NINELONGS.SET", "A B.SET", "ORBIT.PCX", "ORBIT.SET.TXT", ".SET", "OR-BIT.SET", "ÉTÉ.SET"];
  for (const name of refused) {
    await uploadFile(page, name, SlowView);
    await page.waitForFunction((n) => document.getElementById("notice").textContent.startsWith(`${n} refused`), { timeout: 5000 }, name);
  }
  assert.deepEqual(await listedFiles(page), []);
});

test("Escape then OK ends the program, the page says so and starts it again", async () => {
  const page = await newPage();
  await play(new Session().escape().expect("asked").leftClick(ExitOk), page);
  await waitForState(page, "ended");
  assert.match(await page.$eval("#ended", (e) => (e.hidden ? "" : e.textContent)), /has ended/);
  await page.click("#again");
  await waitForState(page, "running");
  await play(new Session().expect("start-up"), page);
});

// --- Storage the browser refuses or cannot give ------------------------------------------

// Three ways a browser with site data blocked answers the page.
const StorageRefusals = {
  "no indexedDB": () => Object.defineProperty(window, "indexedDB", { value: undefined, configurable: true }),
  "open throws": () => {
    IDBFactory.prototype.open = () => {
      throw new DOMException("The user denied permission to access the database.", "SecurityError");
    };
  },
  "open fails": () => {
    IDBFactory.prototype.open = () => {
      const request = { error: new DOMException("The user denied permission to access the database.", "UnknownError") };
      setTimeout(() => request.onerror?.());
      return request;
    };
  },
};

test("with its storage refused the program runs, the page says files will not be kept, and a save stays listed", { timeout: 120000 }, async () => {
  const s = saveThroughDialog(new Session(), "kept1").expect("saved");
  const expected = readFileSync(join(replay(s.script()), "KEPT1.SET"));
  for (const [how, refuse] of Object.entries(StorageRefusals)) {
    const page = await newPage(undefined, (p) => p.evaluateOnNewDocument(refuse));
    await noticeSays(page, /^Files will not be kept/);
    await play(s, page);
    await page.waitForFunction(() => document.querySelector('#files li.unkept[data-name="KEPT1.SET"]'));
    assert.deepEqual(await downloaded(page, "KEPT1.SET"), expected, how);
  }
});

test("a save or an upload the full storage cannot keep is said, naming the file, and stays listed", { timeout: 120000 }, async () => {
  const page = await newPage();
  const cdp = await page.createCDPSession();
  const origin = new URL(url).origin;
  await cdp.send("Storage.overrideQuotaForOrigin", { origin, quotaSize: 1 });
  try {
    const s = saveThroughDialog(new Session(), "full1").expect("saved");
    await play(s, page);
    await noticeSays(page, /^FULL1\.SET could not be kept in this browser \(the browser's storage for this page is full\)/);
    assert.deepEqual(await listedFiles(page), ["FULL1.SET"]);
    assert.deepEqual(await downloaded(page, "FULL1.SET"), readFileSync(join(replay(s.script()), "FULL1.SET")));
    await uploadFile(page, "up.set", SlowView);
    await noticeSays(page, /^UP\.SET could not be kept/);
    assert.ok(await page.$('#files li.unkept[data-name="UP.SET"]'));
  } finally {
    await cdp.send("Storage.overrideQuotaForOrigin", { origin });
  }
});

test("an upload over a listed name asks first, and many files at once are all listed and reach the program", { timeout: 120000 }, async () => {
  const page = await newPage();
  const other = Uint8Array.from(SlowView, (b, i) => (i === 6 ? 15 : b));  // limit 15
  await uploadFile(page, "twice.set", SlowView);
  await page.waitForFunction(() => document.querySelector('#files li[data-name="TWICE.SET"]:not(.unkept)'));
  const questions = [];
  for (const answer of [false, true]) {
    const asked = new Promise((done) => page.once("dialog", async (d) => (questions.push(d.message()), await (answer ? d.accept() : d.dismiss()), done())));
    await uploadFile(page, "TWICE.SET", other);
    await asked;
    await noticeSays(page, answer ? /^TWICE\.SET is in the working directory/ : /^TWICE\.SET kept as it was/);
    assert.deepEqual(await downloaded(page, "TWICE.SET"), Buffer.from(answer ? other : SlowView));
  }
  assert.match(questions[0], /^Replace TWICE\.SET/);

  const many = Object.fromEntries(Array.from({ length: 300 }, (_, i) => [`MANY${i}.SET`, SlowView]));
  await uploadFiles(page, many);
  await noticeSays(page, /^300 files are in the working directory/);
  await page.waitForFunction(() => document.querySelectorAll("#files li:not(.unkept)").length === 301);
  await play(loadThroughDialog(new Session(), "many299").expect("loaded"), page, { "MANY299.SET": SlowView });
});

// --- The first visit, and views as links ---------------------------------------------------

const hintText = (page) => page.$eval("#hint", (h) => (h.hidden ? "" : h.textContent));

test("a plot's view goes into the address exactly; its link opens on those settings and plots the same picture", { timeout: 120000 }, async () => {
  const a = await newPage();
  assert.match(await hintText(a), /^To draw, click the start icon/);
  // At magnification 7 the step is 0.024 / 7: a recentre gives a centre of many decimals,
  // which a parameter file would round to four.
  const s = new Session().leftClick(StartIcon).expect("first-plot");
  for (let i = 0; i < 6; ++i) s.rightClick(MagnifyUp);
  s.leftClick(StartIcon).expect("magnified").leftClick(PlotArea).moveTo(StartIcon);
  const beforePlot = s.steps.filter((step) => step.kind === "expect").at(-1).n;
  s.leftClick(StartIcon).expect("plotted");
  const plotted = s.steps.filter((step) => step.kind === "expect").at(-1).n;
  await play(s, a);
  assert.equal(await hintText(a), "", "the hint stays after the first plot");
  const hash = await a.evaluate(() => location.hash);
  assert.match(hash, /^#mandelbrot&centre=-?\d+\.\d{8,},-?[\d.]+&zoom=7x1&limit=15$/);

  await a.browserContext().overridePermissions(url, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
  await a.click("#copy");
  assert.equal(await a.evaluate(() => navigator.clipboard.readText()), url + hash);
  await a.reload();
  await waitForState(a, "running");
  assert.equal(await hintText(a), "Press the start icon to draw this view.", "the hint of the first visit is remembered");

  const b = await newPage(undefined, undefined, url + hash);
  assert.equal(await hintText(b), "Press the start icon to draw this view.");
  const dir = replay(s.script());
  // The panel shows the settings before anything is plotted; the picture is still empty.
  await b.mouse.move(...(await pagePoint(b, StartIcon)));
  await expectPicture(b, join(dir, `expect-${beforePlot}.bin`), "linked-panel", WaitMs, PlotPicture);
  await b.mouse.down();
  await sleep(HoldMs);
  await b.mouse.up();
  await expectPicture(b, join(dir, `expect-${plotted}.bin`), "linked-plot");
  assert.equal(await b.evaluate(() => location.hash), hash);
});

// Fragments a link may bring, and why each is not a view.
const HostileFragments = [
  ["#%", "it is not a valid address"],
  ["#mandelbrot%E0%A4%A", "it is not a valid address"],
  ["#" + "mandelbrot&".repeat(40), "it is too long to be a view"],
  ["#spiral&centre=0,0&zoom=1x1&limit=15", 'it does not start with "mandelbrot" or "julia"'],
  ["#<img src=x onerror=alert(1)>", 'it does not start with "mandelbrot" or "julia"'],
  ["#julia", "centre= is missing"],
  ["#mandelbrot&centre=0,0&zoom=1x1", "limit= is missing"],
  ["#mandelbrot&centre=0,0&zoom=1x1&limit=15&limit=16", "limit is given twice"],
  ["#mandelbrot&centre=0,0&zoom=1x1&limit=15&colour=red", '"colour=red" is none of centre=, constant=, zoom=, limit='],
  ["#mandelbrot&centre=0,0&zoom=1x1&limit=15&", '"" is none of centre=, constant=, zoom=, limit='],
  ["#mandelbrot&centre=NaN,0&zoom=1x1&limit=15", "the centre is two decimal numbers with a comma between them"],
  ["#mandelbrot&centre=Infinity,0&zoom=1x1&limit=15", "the centre is two decimal numbers with a comma between them"],
  ["#mandelbrot&centre=0x10,0&zoom=1x1&limit=15", "the centre is two decimal numbers with a comma between them"],
  ["#mandelbrot&centre=1,2,3&zoom=1x1&limit=15", "the centre is two decimal numbers with a comma between them"],
  ["#mandelbrot&centre=%201,2&zoom=1x1&limit=15", "the centre is two decimal numbers with a comma between them"],
  ["#mandelbrot&centre=%D9%A1,0&zoom=1x1&limit=15", "the centre is two decimal numbers with a comma between them"],
  ["#julia&centre=0,0&constant=,&zoom=1x1&limit=15", "the constant is two decimal numbers with a comma between them"],
  ["#mandelbrot&centre=1e999,0&zoom=1x1&limit=15", "the centre lies within ±32768"],
  ["#julia&centre=0,0&constant=0,-40000&zoom=1x1&limit=15", "the constant lies within ±32768"],
  ["#mandelbrot&centre=0,0&zoom=0x1&limit=15", "the zoom is a magnification from 1 to 100, x, and a multiplier of 1, 10 or 100"],
  ["#mandelbrot&centre=0,0&zoom=101x10&limit=15", "the zoom is a magnification from 1 to 100, x, and a multiplier of 1, 10 or 100"],
  ["#mandelbrot&centre=0,0&zoom=5x7&limit=15", "the zoom is a magnification from 1 to 100, x, and a multiplier of 1, 10 or 100"],
  ["#mandelbrot&centre=0,0&zoom=1x1&limit=0", "the limit is a whole number from 1 to 256"],
  ["#mandelbrot&centre=0,0&zoom=1x1&limit=257", "the limit is a whole number from 1 to 256"],
  ["#mandelbrot&centre=0,0&zoom=1x1&limit=1.5", "the limit is a whole number from 1 to 256"],
  ["#mandelbrot&centre=0,0&zoom=1x1&limit=-3", "the limit is a whole number from 1 to 256"],
];

test("a link whose fragment is no view is ignored with a message: the program starts as it always does", { timeout: 120000 }, async () => {
  const page = await newPage();
  const dir = replay(new Session().expect("start-up").script());
  for (const [fragment, reason] of HostileFragments) {
    await page.goto("about:blank");
    await page.goto(url + fragment);
    await waitForState(page, "running");
    assert.equal(await hintText(page), `To draw, click the start icon (the little set at the bottom left of the panel). A right click on any icon (on a touch screen a long press) explains it; Escape (or Esc) leaves. The view in this address was not used: ${reason}.`, fragment);
    await expectPicture(page, join(dir, "expect-0.bin"), "start-up");
  }
});

// --- Phones and touch ------------------------------------------------------------------------

const Phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Fingers on the page through the DevTools protocol: each call lists the fingers down.
async function touchScreen(page) {
  const cdp = await page.createCDPSession();
  const points = (list) => list.map(([x, y], id) => ({ x, y, id }));
  const down = (list) => cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: points(list) });
  const move = (list) => cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: points(list) });
  const up = () => cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  return { cdp, down, move, up };
}

const ring = (page) => page.$eval("#ring", (r) => (r.hidden ? "hidden" : r.className));

// The middle of a page element, where a finger taps it.
const middleOf = (page, selector) =>
  page.$eval(selector, (e) => {
    const b = e.getBoundingClientRect();
    return [b.left + b.width / 2, b.top + b.height / 2];
  });

// A session done with fingers: a left click is a tap, a right click a long press (the ring
// closing is looked at on the way), a move with a finger down drags it there in small steps,
// typing goes through the field the device's keyboard types into, Escape is a tap on Esc.
// A finger has no place before it touches, so the pointer's moves are not looked at.
async function playByTouch(session, page, files = {}) {
  const dir = replay(session.script(), files);
  const { cdp, down, move, up } = await touchScreen(page);
  let at = [160, 100];
  let touching = false;
  for (const s of session.steps) {
    if (s.kind === "move" && touching) {
      const [from, to] = [await pagePoint(page, at), await pagePoint(page, s.at)];
      for (let i = 1; i <= 8; ++i) {
        await move([[from[0] + ((to[0] - from[0]) * i) / 8, from[1] + ((to[1] - from[1]) * i) / 8]]);
        await sleep(20);
      }
      at = s.at;
    } else if (s.kind === "move") at = s.at;
    else if (s.kind === "mainKey" && s.key === "Escape") {
      await down([await middleOf(page, "#escape")]);
      await up();
    } else if (s.kind === "press") {
      touching = true;
      await down([await pagePoint(page, at)]);
      if (s.button === "right") {
        await sleep(250);
        assert.equal(await ring(page), "pressing", "no ring closes while a finger is held");
        await sleep(450);
        assert.equal(await ring(page), "done", "the ring does not show the long press is taken");
      }
    } else if (s.kind === "release") {
      touching = false;
      await up();
      assert.equal(await ring(page), "hidden");
    } else if (s.kind === "fieldText") {
      await page.waitForFunction(() => document.activeElement?.id === "keys", { timeout: 5000 });
      await cdp.send("Input.insertText", { text: s.text });
    } else if (s.kind === "fieldKey") await page.keyboard.press(s.key);
    else if (s.kind === "pause") await sleep(s.ms);
    else if (s.kind === "page") await s.work(page);
    else if (s.kind === "expect" && !s.label.includes("pointer-at")) await expectPicture(page, join(dir, `expect-${s.n}.bin`), s.label);
  }
}

test("on a phone the picture spans the width above the rest, and taps, long presses and two fingers reach every button", { timeout: 180000 }, async () => {
  const page = await newPage(Phone);
  const look = await page.evaluate(() => {
    const c = document.getElementById("screen").getBoundingClientRect();
    return { width: c.width, height: c.height, bottom: c.bottom, aside: document.querySelector("aside").getBoundingClientRect().top, rendering: getComputedStyle(document.getElementById("screen")).imageRendering };
  });
  // 390 CSS pixels are 1170 device pixels: 3x (960) would leave a sixth empty, so the whole width.
  assert.deepEqual(look, { width: 390, height: 243.75, bottom: 243.75, aside: 243.75, rendering: "pixelated" });

  // The program's own buttons by touch; the file name typed on the device's keyboard.
  const s = new Session().rightClick(MagnifyUp).expect("magnified");
  loadThroughDialog(s, "slow").expect("loaded");
  await uploadFile(page, "slow.set", SlowView);
  await page.waitForFunction(() => document.querySelector('#files li[data-name="SLOW.SET"]'));
  await playByTouch(s, page, { "SLOW.SET": SlowView });
  assert.equal(await page.evaluate(() => document.activeElement?.id), "screen", "the keyboard's field is left once the name is typed");

  // The on-screen Escape stops a plot; two fingers tapped over the picture resume it.
  const { down, up } = await touchScreen(page);
  const escapeKey = await page.$eval("#escape", (e) => {
    const b = e.getBoundingClientRect();
    return [b.left + b.width / 2, b.top + b.height / 2];
  });
  let stopped = false;
  for (const delayMs of [25, 15, 35, 20, 30, 10, 40, 5]) {
    await down([await pagePoint(page, StartIcon)]);
    await sleep(40);
    await up();
    await sleep(delayMs);
    await down([escapeKey]);
    await up();
    await sleep(300);
    if (!(await exitQuestionShown(page))) {
      stopped = true;
      break;
    }
    await down([await pagePoint(page, ExitCancel)]);
    await sleep(40);
    await up();
    await sleep(300);
  }
  assert.ok(stopped, "no tap on Esc landed during a plot in 8 attempts");
  const whole = loadThroughDialog(new Session().rightClick(MagnifyUp), "slow").leftClick(StartIcon).bothButtons(ResumeSpot).expect("resumed");
  const dir = replay(whole.script(), { "SLOW.SET": SlowView });
  const [x, y] = await pagePoint(page, ResumeSpot);
  await down([[x, y]]);
  await down([[x, y], [x + 40, y + 10]]);
  await sleep(60);
  await up();
  await expectPicture(page, join(dir, `expect-${whole.steps.at(-1).n}.bin`), "resumed");
});

// The file dialog's title bar, near its top edge (the dialog opens at 60, 50: the bar's band
// is rows 51 to 60), and the dialog's OK.
const TitleBar = [100, 52];

test("by touch the file dialog is dragged by its title bar, down and sideways, as the mouse drags it", { timeout: 120000 }, async () => {
  const page = await newPage(Phone);
  // 390 CSS pixels hold 320 columns: the finger's slop of 10 CSS pixels is 8 rows, which
  // would take a press made where the finger has got to past the bar's last row.
  const s = new Session().leftClick(FileIcon).expect("dialog");
  s.drag(TitleBar, [100, 112]).expect("moved-down");
  s.drag([100, 113], [40, 113]).expect("moved-left");
  await playByTouch(s, page);
});

test("turned from portrait to landscape and back, a phone shows the picture at the size that fits each", { timeout: 60000 }, async () => {
  const page = await newPage(Phone);
  const shown = () => page.$eval("#screen", (c) => [c.getBoundingClientRect().width, c.getBoundingClientRect().height].map((v) => Math.round(v * 100) / 100));
  assert.deepEqual(await shown(), [390, 243.75]);
  // 844 less the 240-pixel list leaves 1812 device pixels across and 1170 down: 5x, 1600x1000.
  await page.setViewport({ ...Phone, width: 844, height: 390, isLandscape: true });
  await page.waitForFunction(() => Math.round(document.getElementById("screen").getBoundingClientRect().width) === 533, { timeout: 5000 }).catch(() => {});
  assert.deepEqual(await shown(), [533.33, 333.33]);
  await page.setViewport(Phone);
  await page.waitForFunction(() => document.getElementById("screen").getBoundingClientRect().width === 390, { timeout: 5000 }).catch(() => {});
  assert.deepEqual(await shown(), [390, 243.75]);
  await play(new Session().expect("start-up"), page);
});

test("in full screen on a phone Esc and the name field come along: a name is typed and Esc asks to leave", { timeout: 120000 }, async () => {
  const page = await newPage(Phone);
  const { down, up } = await touchScreen(page);
  await down([await middleOf(page, "#full")]);
  await up();
  // The keys come along when the page hears it is in full screen (fullscreenchange).
  await page.waitForFunction(() => document.fullscreenElement?.id === "stage" && document.fullscreenElement.contains(document.getElementById("escape")), { timeout: 5000 });
  // Every key the phone needs is in full screen, inside the screen and not covered.
  const reachable = (selector) =>
    page.$eval(selector, (e) => {
      const b = e.getBoundingClientRect();
      const hit = document.elementFromPoint(b.left + b.width / 2, b.top + b.height / 2);
      return document.fullscreenElement.contains(e) && b.width > 0 && b.bottom <= innerHeight && b.right <= innerWidth && (hit === e || e.contains(hit));
    });
  assert.ok(await reachable("#escape"), "Esc is not reachable in full screen");
  assert.ok(await reachable("#unfull"), "the way out of full screen is not reachable");
  const picture = await page.$eval("#screen", (c) => {
    const b = c.getBoundingClientRect();
    return b.top >= 0 && b.bottom <= innerHeight && b.width >= 320;
  });
  assert.ok(picture, "the picture is not on the screen in full screen");

  const s = new Session().leftClick(FileIcon).leftClick(NameField);
  s.inPage(async () => {
    await page.waitForFunction(() => document.activeElement?.id === "keys", { timeout: 5000 });
    assert.ok(await reachable("#keys"), "the name field is not reachable in full screen");
  });
  s.typeInField("full1").enterInField().expect("named");
  s.leftClick(DialogOk).expect("saved").escape().expect("asked");
  await playByTouch(s, page);
  assert.equal(await reachable("#keys"), false, "the name field stays after the name is typed");
  await page.waitForFunction(() => document.querySelector('#files li[data-name="FULL1.SET"]'));
  await down([await middleOf(page, "#unfull")]);
  await up();
  await page.waitForFunction(() => document.fullscreenElement === null && document.getElementById("keys-row").parentElement.tagName === "ASIDE", { timeout: 5000 });
});

test("a tap on the picture while a name is typed ends the name and then does what a tap does", { timeout: 120000 }, async () => {
  const page = await newPage(Phone);
  const s = new Session().leftClick(FileIcon).leftClick(NameField).typeInField("tap1").nameEndedByTouch().leftClick(DialogOk).expect("saved");
  await playByTouch(s, page);
  await page.waitForFunction(() => document.querySelector('#files li[data-name="TAP1.SET"]'));
  assert.deepEqual(await downloaded(page, "TAP1.SET"), readFileSync(join(replay(s.script()), "TAP1.SET")));
});

test("by keyboard alone Tab reaches every control in order with its focus shown, and the poster's size is typed", { timeout: 120000 }, async () => {
  const page = await newPage();
  await uploadFile(page, "slow.set", SlowView);
  await page.waitForFunction(() => document.querySelector('#files li[data-name="SLOW.SET"]:not(.unkept)'));
  assert.match(await page.$eval("#screen", (c) => c.getAttribute("aria-label")), /\S/, "the picture has no name");
  const focused = () =>
    page.evaluate(() => {
      const e = document.activeElement;
      const item = e.closest("#files li");
      const name = item ? `${item.dataset.name} ${e.textContent}` : e.id || e.tagName;
      // The focus is shown by the element's own outline, or (the hidden file input) its label's.
      const shownBy = e.matches(".upload input") ? e.closest(".upload") : e;
      const style = getComputedStyle(shownBy);
      const visible = e.matches(":focus-visible") && style.outlineStyle !== "none" && parseFloat(style.outlineWidth) >= 2;
      return visible ? name : `${name} (focus not shown)`;
    });
  const order = ["screen", "escape", "copy", "shape", "full", "shot", "poster", "poster-size", "SLOW.SET download", "SLOW.SET delete", "upload", "explorer"];
  const seen = [];
  for (let i = 0; i < order.length; ++i) {
    await page.keyboard.press("Tab");
    seen.push(await focused());
  }
  assert.deepEqual(seen, order);
  for (const id of [...order].reverse().slice(1, 4)) {
    await page.keyboard.down("Shift");
    await page.keyboard.press("Tab");
    await page.keyboard.up("Shift");
    assert.equal(await focused(), id);
  }

  // The poster's size edited with the keys a field is edited with, and Enter draws it.
  await page.focus("#poster-size");
  await page.keyboard.press("End");
  for (let i = 0; i < 9; ++i) await page.keyboard.press("Backspace");
  await page.keyboard.type("120x80");
  await page.keyboard.press("ArrowLeft");
  await page.keyboard.press("Backspace");
  await page.keyboard.type("9");
  assert.equal(await page.$eval("#poster-size", (i) => i.value), "120x90");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => /^Poster KELP0001\.PNG saved \(120x90, /.test(document.getElementById("notice").textContent), { timeout: 60000 });
  // Nothing of that reached the program, and a button takes Enter and Space for itself.
  await play(new Session().expect("start-up"), page);
  await page.focus("#shape");
  await page.keyboard.press("Enter");
  assert.deepEqual(await page.$eval("#screen", (c) => [c.getBoundingClientRect().width, c.getBoundingClientRect().height]), [960, 720]);
  await page.keyboard.press(" ");
  assert.deepEqual(await page.$eval("#screen", (c) => [c.getBoundingClientRect().width, c.getBoundingClientRect().height]), [960, 600]);

  // While the program waits for a name, Tab from the picture is its key (a "_").
  await page.focus("#screen");
  await play(new Session().leftClick(FileIcon).leftClick(NameField).typeInField("a").tabInField().typeInField("b").enterInField().expect("named"), page);
});

test("pictures are numbered on after a reload, so a download never replaces an earlier one", { timeout: 120000 }, async () => {
  const page = await newPage();
  await page.click("#shot");
  await noticeSays(page, /^Screenshot KELP0001\.PNG saved\.$/);
  await page.reload();
  await waitForState(page, "running");
  await page.click("#shot");
  await noticeSays(page, /^Screenshot KELP0002\.PNG saved\.$/);
  await page.$eval("#poster-size", (input) => (input.value = "40x30"));
  await page.click("#poster");
  await page.waitForFunction(() => /^Poster KELP0003\.PNG saved \(40x30, /.test(document.getElementById("notice").textContent), { timeout: 60000 });
});

// --- The development server -----------------------------------------------------------------

// One request to the server as a client with its own headers would send it.
function request(path, { method = "GET", headers = {} } = {}) {
  return new Promise((done, fail) => {
    const port = new URL(url).port;
    const sent = httpRequest({ host: "127.0.0.1", port, path, method, headers }, (response) => {
      const parts = [];
      response.on("data", (part) => parts.push(part));
      response.on("end", () => done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(parts) }));
    });
    sent.on("error", fail);
    sent.end();
  });
}

test("the development server answers a malformed address with 400 and goes on, and sends its files gzipped", { timeout: 60000 }, async () => {
  for (const path of ["/%E0%A4%A", "/%", "/index.html%00"]) {
    const answer = await request(path);
    assert.equal(answer.status, 400, path);
  }
  for (const file of ["index.html", "page.js", "kelp-orbit.wasm", "kelp-orbit-poster.wasm", "manifest.webmanifest"]) {
    const raw = readFileSync(join(options.site, file));
    const zipped = await request(`/${file}`, { headers: { "accept-encoding": "gzip, deflate, br" } });
    assert.equal(zipped.status, 200, file);
    assert.equal(zipped.headers["content-encoding"], "gzip", file);
    assert.equal(zipped.headers.vary, "Accept-Encoding", file);
    assert.ok(zipped.body.length < raw.length, `${file} is sent larger gzipped`);
    assert.deepEqual(gunzipSync(zipped.body), raw, file);
    const plain = await request(`/${file}`, { headers: { "accept-encoding": "gzip;q=0, identity" } });
    assert.equal(plain.headers["content-encoding"], undefined, file);
    assert.deepEqual(plain.body, raw, file);
    const head = await request(`/${file}`, { method: "HEAD", headers: { "accept-encoding": "gzip" } });
    assert.equal(Number(head.headers["content-length"]), zipped.body.length, file);
  }
  // The icons are PNGs, compressed already.
  assert.equal((await request("/icons/kelp-orbit-48.png", { headers: { "accept-encoding": "gzip" } })).headers["content-encoding"], undefined);
  // The browser takes them so: the page's script arrives in fewer bytes than it has.
  const page = await newPage();
  const sizes = await page.evaluate(() => performance.getEntriesByType("resource").filter((r) => r.name.endsWith("/page.js")).map((r) => [r.encodedBodySize, r.decodedBodySize]));
  assert.ok(sizes.length > 0 && sizes.every(([sent, size]) => sent > 0 && sent < size), `page.js came uncompressed: ${JSON.stringify(sizes)}`);
});

// --- Installed, offline, and on a static host --------------------------------------------------

test("the site installs with the program's icons and, once visited, starts without a network", { timeout: 120000 }, async () => {
  const own = await startServer(options.site);  // a server of its own, to be stopped
  const { context, page } = await openPage(browser, own.url, problems);
  contexts.push(context);
  await waitForState(page, "running");
  const icons = await page.evaluate(async () => {
    const manifest = await (await fetch(document.querySelector("link[rel=manifest]").href)).json();
    return Promise.all(manifest.icons.map(async ({ src, sizes, type }) => {
      const image = new Image();
      image.src = src;
      await image.decode();
      return { sizes, type, shown: `${image.naturalWidth}x${image.naturalHeight}` };
    }));
  });
  assert.ok(icons.some((i) => i.sizes === "256x256"));
  for (const icon of icons) assert.deepEqual(icon, { sizes: icon.shown, type: "image/png", shown: icon.shown });
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 });

  // Offline: the page's network and its service worker's, and the server gone too.
  const offline = { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 };
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", offline);
  const worker = await browser.waitForTarget((t) => t.type() === "service_worker" && t.url().startsWith(own.url));
  const workerCdp = await worker.createCDPSession();
  await workerCdp.send("Network.enable");
  await workerCdp.send("Network.emulateNetworkConditions", offline);
  own.server.closeAllConnections();
  await new Promise((done) => own.server.close(done));
  await page.reload();
  await waitForState(page, "running");
  assert.equal(await page.evaluate(() => navigator.onLine), false);
  await play(new Session().expect("start-up").leftClick(StartIcon).expect("plotted"), page);
  // The explorer too, its workers and the renderer's module from the kept copies.
  await page.goto(own.url + "explore.html#explore&centre=-0.75,0.1&zoom=3&limit=100");
  await waitForState(page, "running");
  await page.waitForFunction(() => document.body.dataset.rest === "centre=-0.75,0.1 zoom=3 limit=100", { timeout: 60000 });
});

test("served without the two headers the page starts through its service worker, and without one says what is missing", { timeout: 120000 }, async () => {
  const bare = await serveSite(options.site, 0, { isolation: false });
  const bareUrl = `http://127.0.0.1:${bare.address().port}/`;
  try {
    const { context, page } = await openPage(browser, bareUrl, problems);
    contexts.push(context);
    await waitForState(page, "running");
    await play(new Session().expect("start-up"), page);

    const hidden = await openPage(browser, bareUrl, problems, undefined, (p) =>
      p.evaluateOnNewDocument(() => Object.defineProperty(Navigator.prototype, "serviceWorker", { get: () => undefined })),
    );
    contexts.push(hidden.context);
    await waitForState(hidden.page, "unisolated");
    assert.equal(
      await hidden.page.$eval("#message", (m) => m.textContent),
      "Kelp Orbit cannot start here: its program shares memory with the page, which a browser allows only when the server sends the headers " +
        "Cross-Origin-Opener-Policy: same-origin (it sent none) and Cross-Origin-Embedder-Policy: require-corp (it sent none), and this " +
        "browser's service worker could not add them. See the README on serving the page.",
    );
  } finally {
    bare.closeAllConnections();
    bare.close();
  }
});

// --- Posters ---------------------------------------------------------------------------------

// The text chunk under key of a PNG's bytes.
function pngText(bytes, key) {
  for (let at = 8; at < bytes.length; ) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString("latin1", at + 4, at + 8);
    const data = bytes.subarray(at + 8, at + 8 + length);
    const zero = data.indexOf(0);
    if (type === "tEXt" && data.toString("latin1", 0, zero) === key) return data.toString("latin1", zero + 1);
    at += 12 + length;
  }
  return null;
}

test("a poster of the last plot's view is the renderer's picture, pixel for pixel, and carries its view", { timeout: 180000 }, async () => {
  const cases = [
    ["#mandelbrot&centre=-0.75,0.1&zoom=3x1&limit=64", "360x240"],
    ["#julia&centre=0.1,-0.2&constant=-0.8,0.156&zoom=2x1&limit=200", "97x301"],
  ];
  for (const [view, size] of cases) {
    const page = await newPage(undefined, undefined, url + view);
    await page.mouse.move(...(await pagePoint(page, StartIcon)));
    await page.mouse.down();
    await sleep(HoldMs);
    await page.mouse.up();
    await page.waitForFunction((v) => location.hash === v, {}, view);
    await page.$eval("#poster-size", (input, s) => (input.value = s), size);
    await page.click("#poster");
    await page.waitForFunction(() => self.kelpLastPoster, { timeout: 60000 });
    const made = Buffer.from(await page.evaluate(async () => [...new Uint8Array(await self.kelpLastPoster.picture.arrayBuffer())]));

    const dir = temporary("poster");
    kept.push(dir);
    const { view: v } = await page.evaluate((h) => KelpLink.parse(h), view);
    const args = ["--centre", `${v.centreX},${v.centreY}`, "--zoom", String(v.magnification * v.multiplier), "--limit", String(v.iterationLimit), "--size", size, "-q", "-o", join(dir, "native.png")];
    if (v.julia) args.push("--julia", `${v.juliaX},${v.juliaY}`);
    const run = spawnSync(resolve(options.render), args, { encoding: "utf8" });
    assert.equal(run.status, 0, run.stderr);
    const native = readFileSync(join(dir, "native.png"));
    writeFileSync(join(dir, "page.png"), made);

    assert.equal(pngText(made, "Kelp Orbit view"), pngText(native, "Kelp Orbit view"), view);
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
    }, made.toString("base64"), native.toString("base64"));
    assert.equal(differing, 0, `${view} at ${size}: the page's poster differs from the renderer's (see ${dir})`);
  }
});

test("the program goes on while a large poster is drawn", { timeout: 180000 }, async () => {
  const page = await newPage();
  await page.$eval("#poster-size", (input) => (input.value = "7200x4800"));
  await page.click("#poster");
  await play(new Session().rightClick(MagnifyUp).expect("magnified"), page);
  assert.equal(await page.evaluate(() => self.kelpLastPoster ?? null), null, "the poster was done before the program answered");
  await page.waitForFunction(() => self.kelpLastPoster, { timeout: 120000 });
  assert.match(await page.$eval("#notice", (n) => n.textContent), /^Poster KELP0001\.PNG saved \(7200x4800, /);
});
