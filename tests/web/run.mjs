// The web page in a real headless Chromium, driven with real input events over the DevTools
// protocol: what the canvas shows must be what kelp-orbit-replay draws for the same actions,
// the files must live in the browser's storage, and nothing may be reported as an error.
//
//   node tests/web/run.mjs --site build-web/site --replay build/hosts/replay/kelp-orbit-replay
//
// Exits with 77 (skipped) only when no browser can be started.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { after, afterEach, before, test } from "node:test";
import { parseArgs } from "node:util";

import { openPage, SkipCode, startBrowser, startServer, waitForState } from "./browser.mjs";

const { values: options } = parseArgs({ options: { site: { type: "string" }, replay: { type: "string" } } });
assert.ok(options.site && options.replay, "usage: run.mjs --site DIR --replay EXE");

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
afterEach(async () => {
  for (const c of contexts) await c.close();
  contexts = [];
  assert.deepEqual(problems, [], "the page reported errors");
  for (const dir of kept) rmSync(dir, { recursive: true, force: true });
  kept = [];
  problems = [];
});

async function newPage(viewport, prepare) {
  const { context, page } = await openPage(browser, url, problems, viewport, prepare);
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
      else if (s.kind === "fieldKey") lines.push(`key ${s.code}`);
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
async function expectPicture(page, dumpPath, label, timeout = WaitMs) {
  const dump = readFileSync(dumpPath);
  assert.equal(dump.length, 64768, `${dumpPath} is not a dump`);
  const encoded = dump.toString("base64");
  try {
    await page.waitForFunction(
      (data) => {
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
        for (let i = 0; i < want.length; ++i) if (shown[i] !== want[i]) return false;
        return true;
      },
      { polling: 50, timeout },
      encoded,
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
  const asked = await page.$eval("#screen", (c) => {
    // The exit question's black frame over the panel's slider area.
    const d = c.getContext("2d").getImageData(81, 74, 45, 2).data;
    let black = 0;
    for (let i = 0; i < d.length; i += 4) black += d[i] === 0 && d[i + 1] === 0 && d[i + 2] === 0;
    return black >= 80;
  });
  if (!asked) return true;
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
