// The page: the program's display and input, and the files of its working directory.
// The program itself runs in worker.js; see hosts/web/web.h for how the two meet.
"use strict";

const L = KelpShared;
const canvas = document.getElementById("screen");
const stage = document.getElementById("stage");
const context = canvas.getContext("2d", { alpha: false });
const picture = context.createImageData(320, 200);
const pixels = new Uint32Array(picture.data.buffer);
const colours = new Uint32Array(256);
const ParameterName = /^[A-Z0-9]{1,8}\.SET$/;

let shared = null;  // the memory shared with the worker
let control = null;
let bytes = null;
let worker = null;
let shownSeq = 0;
let tallPixels = false;
let sentButtons = 0;
let mailQueue = [];
let screenshots = 0;  // the last picture's number, where the browser keeps none
let typingName = false;  // the program waits for the keys of a file name
let heldForName = null;  // a touch begun while a name was typed: its events, until it is done

function setState(state) {
  document.body.dataset.state = state;
}

function notice(text) {
  document.getElementById("notice").textContent = text;
}

// --- The working directory's files ------------------------------------------------------
//
// The page holds every file of the program's working directory for this visit (files), and
// keeps each in the browser's storage (IndexedDB) where it can. A file that cannot be kept
// stays listed, with its download link, and the page says so: nothing is lost silently.

const files = new Map();  // name -> { data, kept }
let storageRefused = "";  // why the browser gives the page no storage, or "" while it does

const store = (() => {
  let opened = null;
  function db() {
    opened ??= new Promise((resolve, reject) => {
      // Site data blocked: indexedDB may be missing, open may throw, or its request fail.
      if (!self.indexedDB) throw new Error("this browser gives the page no storage");
      const request = indexedDB.open("kelp-orbit", 1);
      request.onupgradeneeded = () => request.result.createObjectStore("files");
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new Error("the storage is held by another tab"));
    });
    return opened;
  }
  // A write is stored only once its transaction completes: a full storage lets the request
  // succeed and aborts the transaction.
  async function run(mode, work) {
    const transaction = (await db()).transaction("files", mode);
    const request = work(transaction.objectStore("files"));
    return new Promise((resolve, reject) => {
      transaction.oncomplete = () => resolve(request.result);
      transaction.onabort = () => reject(transaction.error ?? request.error ?? new Error("the write was abandoned"));
    });
  }
  return {
    async all() {
      const keys = await run("readonly", (s) => s.getAllKeys());
      const data = await run("readonly", (s) => s.getAll());
      return keys.map((name, i) => ({ name, data: data[i] }));
    },
    putAll: (entries) => run("readwrite", (s) => entries.map(({ name, data }) => s.put(data, name)).at(-1)),
    remove: (name) => run("readwrite", (s) => s.delete(name)),
  };
})();

function reasonOf(error) {
  if (error?.name === "QuotaExceededError") return "the browser's storage for this page is full";
  return error?.message || String(error);
}

// The stored files, read once at the start; a storage the browser refuses leaves none.
async function readStoredFiles() {
  try {
    for (const { name, data } of await store.all()) files.set(name, { data, kept: true });
  } catch (error) {
    storageRefused = reasonOf(error);
    notice(`Files will not be kept after this page is closed (${storageRefused}): download what you save from the list.`);
  }
  showFiles();
}

// Takes files into the list (and the program's folder, unless it wrote them itself) and
// keeps them in the storage, all in one write; says which could not be kept.
async function keepFiles(entries, { mailed = false } = {}) {
  for (const { name, data } of entries) {
    files.set(name, { data, kept: false });
    if (!mailed) mail(1, name, data);
  }
  showFiles();
  if (storageRefused) return false;
  try {
    await store.putAll(entries);
  } catch (error) {
    const names = entries.map((e) => e.name).join(", ");
    notice(`${names} could not be kept in this browser (${reasonOf(error)}): download it from the list before leaving the page.`);
    return false;
  }
  for (const { name, data } of entries) if (files.get(name)?.data === data) files.get(name).kept = true;
  showFiles();
  return true;
}

async function removeFile(name) {
  files.delete(name);
  mail(2, name, new Uint8Array(0));
  showFiles();
  if (storageRefused) return;
  try {
    await store.remove(name);
  } catch (error) {
    notice(`${name} could not be removed from this browser's storage (${reasonOf(error)}).`);
  }
}

// Each file's download address lives as long as its bytes do, so that a link clicked while the
// list is drawn again (a write was kept, another file came) still gives the file.
const fileLinks = new Map();  // name -> { data, href }

function linkOf(name, data) {
  const known = fileLinks.get(name);
  if (known?.data === data) return known.href;
  if (known) URL.revokeObjectURL(known.href);
  const href = URL.createObjectURL(new Blob([data]));
  fileLinks.set(name, { data, href });
  return href;
}

function showFiles() {
  const list = document.getElementById("files");
  for (const [name, { href }] of fileLinks)
    if (!files.has(name)) {
      URL.revokeObjectURL(href);
      fileLinks.delete(name);
    }
  const items = [];
  for (const name of [...files.keys()].sort()) {
    const { data, kept } = files.get(name);
    const item = document.createElement("li");
    item.dataset.name = name;
    if (!kept) item.classList.add("unkept");
    const label = document.createElement("span");
    label.className = "name";
    label.textContent = name;
    if (!kept) label.title = "Not kept in this browser: download it to keep it";
    const link = document.createElement("a");
    link.href = linkOf(name, data);
    link.download = name;
    link.textContent = "download";
    const remove = document.createElement("button");
    remove.type = "button";
    remove.textContent = "delete";
    remove.onclick = () => removeFile(name);
    item.append(label, link, remove);
    items.push(item);
  }
  list.replaceChildren(...items);
}

// Hands files (kind 1 put, 2 delete) to the running program's working directory: as many
// as fit go in one mail, which the worker takes at its next poll.
function mail(kind, name, data) {
  mailQueue.push({ kind, name, data });
}

function sendMail() {
  if (!control || mailQueue.length === 0 || Atomics.load(control, L.mail) !== 0) return;
  let at = L.mailBytes;
  let count = 0;
  const encoder = new TextEncoder();
  while (mailQueue.length > 0) {
    const { kind, name, data } = mailQueue[0];
    const nameBytes = encoder.encode(name);
    const size = L.mailEntryHeader + nameBytes.length + data.length;
    if (at + size > L.mailBytes + L.mailMost) break;
    mailQueue.shift();
    const view = new DataView(shared, at);
    view.setUint8(0, kind);
    view.setUint8(1, nameBytes.length);
    view.setUint32(2, data.length, true);
    bytes.set(nameBytes, at + L.mailEntryHeader);
    bytes.set(data, at + L.mailEntryHeader + nameBytes.length);
    at += size;
    ++count;
  }
  Atomics.store(control, L.mail, count);
  wake();
}

// Only the names the program could type into its dialog: up to eight ASCII letters or
// digits and .SET (a Unicode upper-casing would turn "ß" into "SS").
const UploadName = /^[A-Za-z0-9]{1,8}\.[Ss][Ee][Tt]$/;

async function upload(chosen) {
  const said = [];
  const taken = new Map();
  for (const file of chosen) {
    if (!UploadName.test(file.name)) {
      said.push(`${file.name} refused: a parameter file's name is up to eight letters or digits and .SET.`);
    } else if (file.size > L.mailFileMost) {
      said.push(`${file.name} refused: it is too large to be a parameter file.`);
    } else {
      taken.set(file.name.toUpperCase(), file);
    }
  }
  const replacing = [...taken.keys()].filter((name) => files.has(name));
  if (replacing.length > 0) {
    const shown = replacing.length > 6 ? `${replacing.slice(0, 6).join(", ")} and ${replacing.length - 6} more` : replacing.join(", ");
    if (!confirm(`Replace ${shown}, already in the working directory, with the uploaded ${replacing.length > 1 ? "files" : "file"}?`)) {
      for (const name of replacing) taken.delete(name);
      said.push(`${shown} kept as ${replacing.length > 1 ? "they were" : "it was"}.`);
    }
  }
  const entries = await Promise.all([...taken].map(async ([name, file]) => ({ name, data: new Uint8Array(await file.arrayBuffer()) })));
  if (entries.length === 1) said.push(`${entries[0].name} is in the working directory.`);
  else if (entries.length > 1) said.push(`${entries.length} files are in the working directory.`);
  notice(said.join("\n"));
  if (entries.length > 0) await keepFiles(entries);
}

// --- The first visit's hint and the view in the address --------------------------------

const hint = document.getElementById("hint");
const HintSeen = "kelp-orbit-hint-seen";
let linkedView = null;  // the view the address named at the load, for the program's start
let addressWritten = location.hash;

function remembered(key) {
  try {
    return localStorage.getItem(key) !== null;
  } catch {
    return false;  // storage refused: every visit is a first one
  }
}

function remember(key) {
  try {
    localStorage.setItem(key, "1");
  } catch {}
}

function say(html) {
  hint.innerHTML = html;
  hint.hidden = html === "";
}

const FirstVisit =
  "To draw, click the <b>start icon</b> (the little set at the bottom left of the panel). " +
  "A right click on any icon (on a touch screen a long press) explains it; Escape (or Esc) leaves.";

function readAddress() {
  const { view, error } = KelpLink.parse(location.hash);
  linkedView = view ?? null;
  if (view) say("Press the <b>start icon</b> to draw this view.");
  else say(remembered(HintSeen) ? "" : FirstVisit);
  if (error) {
    const line = document.createElement("span");
    line.textContent = ` The view in this address was not used: ${error}.`;
    if (hint.hidden) hint.replaceChildren();
    hint.append(line);
    hint.hidden = false;
  }
}

// The settings the last plot started from; the start-up view's before the first.
let lastPlot = { centreX: 0, centreY: 0, juliaX: 0, juliaY: 0, iterationLimit: 15, magnification: 1, multiplier: 1, julia: false };

// A plot has started: the address names its view from now on, and the hint has done its work.
function plotStarted(view) {
  lastPlot = view;
  addressWritten = "#" + KelpLink.format(view);
  history.replaceState(null, "", addressWritten);
  remember(HintSeen);
  say("");
}

// An address edited by hand, or a link followed into this page: the program starts again on it.
window.addEventListener("hashchange", () => {
  if (location.hash === addressWritten) return;
  addressWritten = location.hash;
  readAddress();
  if (worker) {
    ended(0, { quiet: true });
    start();
  }
});

async function copyLink() {
  try {
    await navigator.clipboard.writeText(location.href);
    notice("The link to this view is copied.");
  } catch {
    // Without the clipboard's permission the address is shown to be copied by hand.
    notice(`Copy this link: ${location.href}`);
  }
}

// --- The display -----------------------------------------------------------------------

// A portrait screen's picture takes the screen's width at the least as a whole multiple fills
// this much of it; one that fills less (a phone's 390 pixels hold 320 once) takes the whole
// width instead, its pixels then one device pixel apart in width at the most.
const PortraitFill = 7 / 8;

function layout() {
  const base = tallPixels ? 240 : 200;
  const ratio = window.devicePixelRatio || 1;
  const portrait = window.matchMedia("(orientation: portrait)").matches;
  const full = document.fullscreenElement === stage;
  // Measured as the page lays the stage out by itself, not at the height last given to it.
  stage.style.height = "";
  const bar = document.getElementById("keys-row");
  const beside = full && !portrait ? bar.offsetWidth + 8 : 0;
  const below = full && portrait ? bar.offsetHeight + 8 : 0;
  const w = (stage.clientWidth - beside) * ratio;
  // In portrait the picture is above the rest and may take most of the height.
  const h = portrait && !full ? window.innerHeight * 0.75 * ratio : (stage.clientHeight - below) * ratio;
  // The largest whole multiple of the picture in device pixels, so every pixel is as wide as
  // the next; below 1x, a proportional fit.
  const fit = Math.min(w / 320, h / base);
  const whole = Math.floor(fit);
  let scale = whole >= 1 ? whole : fit;
  if (portrait && whole * 320 < PortraitFill * w) scale = Math.floor(fit * 320) / 320;
  if (portrait && !full) stage.style.height = `${(base * scale) / ratio}px`;
  canvas.style.width = `${(320 * scale) / ratio}px`;
  canvas.style.height = `${(base * scale) / ratio}px`;
}

function widen(c) {
  return (((c & 63) * 259 + 33) >> 6) & 255;
}

function draw() {
  const seq = Atomics.load(control, L.frameSeq);
  if (seq === shownSeq) return false;
  for (let i = 0; i < 256; ++i) {
    const at = L.registers + 3 * i;
    colours[i] = 0xff000000 | (widen(bytes[at + 2]) << 16) | (widen(bytes[at + 1]) << 8) | widen(bytes[at]);
  }
  for (let i = 0; i < 64000; ++i) pixels[i] = colours[bytes[L.screen + i]];
  context.putImageData(picture, 0, 0);
  // A screen written while it was copied is copied again at the next frame.
  if (Atomics.load(control, L.frameSeq) === seq) shownSeq = seq;
  return true;
}

function wake() {
  Atomics.add(control, L.wake, 1);
  Atomics.notify(control, L.wake);
}

// Each start of the program has its own run of frames; an earlier one's stops.
let run = 0;

function frame(ofRun) {
  if (!control || ofRun !== run) return;
  if (draw() && document.body.dataset.state === "loading") {
    // For the browser's performance timeline (and the page's benchmark).
    performance.mark("kelp-first-frame");
    setState("running");
    document.getElementById("message").hidden = true;
  }
  sendMail();
  Atomics.add(control, L.frames, 1);
  wake();
  requestAnimationFrame(() => frame(ofRun));
}

// Pictures are numbered on from the last one this browser downloaded, so that a picture of
// an earlier visit is never replaced in the download folder.
const LastPicture = "kelp-orbit-last-picture";

function nextPictureName() {
  let stored = 0;
  try {
    stored = Number(localStorage.getItem(LastPicture)) || 0;
  } catch {}
  screenshots = Math.max(screenshots, stored) + 1;
  try {
    localStorage.setItem(LastPicture, String(screenshots));
  } catch {}
  return `KELP${String(screenshots).padStart(4, "0")}.PNG`;
}

function download(blob, name) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// The last plot's view at the size beside the button, as a PNG that carries its view.
async function savePoster() {
  const size = KelpPoster.parseSize(document.getElementById("poster-size").value);
  if (size.error) {
    notice(`No poster: ${size.error}.`);
    return;
  }
  const button = document.getElementById("poster");
  button.disabled = true;
  notice(`Drawing a ${size.width}x${size.height} poster...`);
  const made = await KelpPoster.render(lastPlot, size.width, size.height);
  button.disabled = false;
  if (made.error) {
    notice(`No poster: ${made.error}.`);
    return;
  }
  const name = nextPictureName();
  self.kelpLastPoster = { ...made, name };  // for the page's tests and benchmark
  download(made.picture, name);
  notice(`Poster ${name} saved (${size.width}x${size.height}, ${(made.totalMs / 1000).toFixed(1)} s on ${made.threads} threads).`);
}

function saveScreenshot() {
  if (!control) return;
  const copy = document.createElement("canvas");
  copy.width = 320;
  copy.height = 200;
  copy.getContext("2d").putImageData(picture, 0, 0);
  copy.toBlob((blob) => {
    const name = nextPictureName();
    download(blob, name);
    notice(`Screenshot ${name} saved.`);
  }, "image/png");
}

// The program's own picture as the tab's icon: its indices through its 6-bit palette,
// index 255 transparent, every pixel a whole block.
function showIcon({ image, width, height, palette }) {
  const scale = Math.max(1, Math.floor(32 / Math.max(width, height)));
  const icon = document.createElement("canvas");
  icon.width = icon.height = Math.max(width, height) * scale;
  const g = icon.getContext("2d");
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) {
      const index = image[y * width + x];
      if (index === 255) continue;
      const c = 3 * index;
      g.fillStyle = `rgb(${widen(palette[c])}, ${widen(palette[c + 1])}, ${widen(palette[c + 2])})`;
      g.fillRect(((icon.width - width * scale) >> 1) + x * scale, ((icon.height - height * scale) >> 1) + y * scale, scale, scale);
    }
  document.querySelector("link[rel=icon]").href = icon.toDataURL();
}

function toggleShape() {
  tallPixels = !tallPixels;
  layout();
}

// In full screen the picture is all there is, so the keys a phone has no other way to give
// (Esc, the name field) and the way back go with it.
const keysRow = document.getElementById("keys-row");
const keysRowPlace = [keysRow.parentNode, keysRow.nextSibling];

function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  else stage.requestFullscreen().catch(() => {});
}

document.addEventListener("fullscreenchange", () => {
  if (document.fullscreenElement === stage) {
    stage.append(keysRow);
    // Escape for the program, where the browser allows it (held, it still leaves).
    navigator.keyboard?.lock?.(["Escape"]).catch(() => {});
  } else {
    keysRowPlace[0].insertBefore(keysRow, keysRowPlace[1]);
  }
  layout();
});

// --- Input -----------------------------------------------------------------------------

function send(kind, a, b, time) {
  if (!control) return;
  if (heldForName) {
    heldForName.push([kind, a, b, time]);
    return;
  }
  const head = Atomics.load(control, L.ringHead);
  const next = (head + 1) % L.ringEvents;
  if (next === Atomics.load(control, L.ringTail)) return;  // full: dropped, as a busy machine would
  const at = L.ring + head * L.eventWords;
  control[at] = kind;
  control[at + 1] = a;
  control[at + 2] = b;
  control[at + 3] = Math.round(time) | 0;
  Atomics.store(control, L.ringHead, next);
  wake();
}

// The driver's position for a page position: mapped through the picture onto 320x200,
// clamped, x doubled (0..638) as the original driver reports it.
function driverPosition(event) {
  const r = canvas.getBoundingClientRect();
  const column = Math.trunc(((event.clientX - r.left) * 320) / r.width);
  const row = Math.trunc(((event.clientY - r.top) * 200) / r.height);
  return [2 * Math.min(Math.max(column, 0), 319), Math.min(Math.max(row, 0), 199)];
}

function pointer(event) {
  const [x, y] = driverPosition(event);
  send(L.eventMove, x, y, event.timeStamp);
  // A second button pressed or released while another is held comes as a move.
  const buttons = event.buttons & 7;
  if (buttons !== sentButtons) {
    sentButtons = buttons;
    send(L.eventButtons, buttons, 0, event.timeStamp);
  }
}

function setButtons(buttons, time) {
  if (buttons === sentButtons) return;
  sentButtons = buttons;
  send(L.eventButtons, buttons, 0, time);
}

// Touch: a finger is the pointer. A tap is a left click; a finger held still for LongPressMs
// (while a ring closes around it) is the right button, let go with the finger; a finger
// that moves first holds the left button (a drag); a second finger before the first is let
// go makes the gesture both buttons, pressed and let go together when the last finger lifts
// (a resume).
const LongPressMs = 500;
const TouchSlop = 10;  // CSS pixels a tapping finger may stray
const ring = document.getElementById("ring");
const fingers = new Set();
let gesture = null;  // { id, x, y, kind: "tap" | "right" | "drag" | "both", timer }
let lastPointerType = "mouse";

function showRing(event) {
  ring.style.left = `${event.clientX}px`;
  ring.style.top = `${event.clientY}px`;
  ring.className = "";
  ring.hidden = false;
  void ring.offsetWidth;  // the animation starts again from its beginning
  ring.className = "pressing";
}

function touchDown(event) {
  fingers.add(event.pointerId);
  if (fingers.size === 1) {
    // A touch while a name is typed ends the name, as Enter would, and then does what it does
    // at any other time; the program reads no mouse until the name is done.
    if (typingName && !heldForName) {
      send(L.eventKey, KeyWords.Enter, 0, event.timeStamp);
      heldForName = [];
    }
    const [x, y] = driverPosition(event);
    send(L.eventMove, x, y, event.timeStamp);
    gesture = { id: event.pointerId, x: event.clientX, y: event.clientY, kind: "tap" };
    gesture.timer = setTimeout(() => {
      gesture.kind = "right";
      ring.className = "done";
      setButtons(2, performance.now());
    }, LongPressMs);
    showRing(event);
  } else if (gesture?.kind === "tap") {
    clearTimeout(gesture.timer);
    gesture.kind = "both";
    ring.hidden = true;
  }
}

// A tapping finger leaves the pointer where it touched; one that moves past the slop
// presses the left button there, where it touched (on the file dialog's title bar, say),
// and from then on the pointer follows it.
function touchMove(event) {
  if (!gesture || event.pointerId !== gesture.id || gesture.kind === "both") return;
  if (gesture.kind === "tap") {
    if (Math.hypot(event.clientX - gesture.x, event.clientY - gesture.y) <= TouchSlop) return;
    clearTimeout(gesture.timer);
    gesture.kind = "drag";
    ring.hidden = true;
    setButtons(1, event.timeStamp);
  }
  const [x, y] = driverPosition(event);
  send(L.eventMove, x, y, event.timeStamp);
}

function touchUp(event, cancelled = false) {
  fingers.delete(event.pointerId);
  if (!gesture) return;
  if (gesture.kind === "both") {
    if (fingers.size > 0) return;
    if (!cancelled) setButtons(3, event.timeStamp);
  } else if (event.pointerId === gesture.id) {
    clearTimeout(gesture.timer);
    if (gesture.kind === "tap" && !cancelled) setButtons(1, event.timeStamp);
  } else {
    return;
  }
  setButtons(0, event.timeStamp);
  ring.hidden = true;
  gesture = null;
}

// The page's own controls inside the stage (the ended program's, the keys in full screen).
const onControls = (event) => event.target.closest("#ended, #keys-row") !== null;

stage.addEventListener("pointermove", (event) => {
  if (onControls(event)) return;
  if (event.pointerType === "touch") touchMove(event);
  else pointer(event);
});
stage.addEventListener("pointerdown", (event) => {
  if (onControls(event)) return;
  lastPointerType = event.pointerType;
  stage.setPointerCapture(event.pointerId);
  canvas.focus({ preventScroll: true });
  event.preventDefault();
  if (event.pointerType === "touch") touchDown(event);
  else pointer(event);
});
stage.addEventListener("pointerup", (event) => (event.pointerType === "touch" ? touchUp(event) : pointer(event)));
stage.addEventListener("pointercancel", (event) => {
  if (event.pointerType === "touch") touchUp(event, true);
});
stage.addEventListener("contextmenu", (event) => event.preventDefault());
window.addEventListener("blur", () => {
  if (sentButtons === 0) return;
  sentButtons = 0;
  send(L.eventButtons, 0, 0, performance.now());
});

// Keys without a character, as the keyboard buffer's word: low byte the character code
// or 0, high byte the PC scan code. With Num Lock off the keypad arrives as the cursor block.
const KeyWords = {
  Enter: 13 | (28 << 8),
  Backspace: 8 | (14 << 8),
  Escape: 27 | (1 << 8),
  Tab: 9 | (15 << 8),
  ArrowUp: 72 << 8,
  ArrowDown: 80 << 8,
  ArrowLeft: 75 << 8,
  ArrowRight: 77 << 8,
  Home: 71 << 8,
  End: 79 << 8,
  PageUp: 73 << 8,
  PageDown: 81 << 8,
  Insert: 82 << 8,
  Delete: 83 << 8,
};
for (let f = 1; f <= 10; ++f) KeyWords[`F${f}`] = (58 + f) << 8;

function keyWord(event) {
  if (event.key === "Tab" && event.shiftKey) return 15 << 8;
  if (event.key in KeyWords) return KeyWords[event.key];
  if (event.key.length === 1 && !event.ctrlKey && !event.metaKey && !event.altKey) {
    const code = event.key.charCodeAt(0);
    if (code >= 32 && code < 127) return code;
  }
  return 0;
}

// Alt+Enter, F11 and F12 belong to the page, never to the program.
function pageShortcut(event) {
  if (event.key === "Enter" && event.altKey) {
    if (!event.repeat) toggleFullscreen();
  } else if (event.key === "F11") {
    if (!event.repeat) toggleShape();
  } else if (event.key === "F12") {
    if (!event.repeat) (event.shiftKey ? savePoster : saveScreenshot)();
  } else {
    return false;
  }
  return true;
}

window.addEventListener("keydown", (event) => {
  const target = event.target;
  const ownField = target instanceof HTMLInputElement && target.type === "text" && target !== keys;
  const control = target !== canvas && target !== keys && target.closest?.("aside, #keys-row, #ended");
  // A focused control of the page keeps its own activation keys, and a text field of the page
  // (the poster's size) every key it edits with; Escape is the program's wherever focus is.
  if (control && (event.key === "Enter" || event.key === " ")) return;
  if (ownField && event.key !== "Escape" && !/^F\d+$/.test(event.key)) return;
  // Tab moves the focus through the page, except into the name the program waits for.
  if (event.key === "Tab" && !(typingName && (target === canvas || target === keys))) return;
  if (pageShortcut(event)) {
    event.preventDefault();
    return;
  }
  const word = keyWord(event);
  if (word === 0) return;
  event.preventDefault();
  send(L.eventKey, word, 0, event.timeStamp);
});

document.getElementById("shape").onclick = toggleShape;
document.getElementById("full").onclick = toggleFullscreen;
document.getElementById("shot").onclick = saveScreenshot;
document.getElementById("copy").onclick = copyLink;
document.getElementById("poster").onclick = savePoster;
document.getElementById("unfull").onclick = toggleFullscreen;
document.getElementById("poster-size").addEventListener("keydown", (event) => {
  if (event.key === "Enter" && !event.altKey && !event.repeat) savePoster();
});
document.getElementById("escape").onclick = () => send(L.eventKey, KeyWords.Escape, 0, performance.now());

// The name field's keys from a device's own keyboard, which reports most keys only as text
// put into a field: what the field gains is typed, what it loses is Backspace. A keyboard
// with real keys goes through the window's keydown, which keeps them out of the field.
const keys = document.getElementById("keys");
let typed = "";

function typing(on) {
  typingName = on;
  if (!on && heldForName) {
    const held = heldForName;
    heldForName = null;
    for (const event of held) send(...event);
  }
  document.getElementById("typing").hidden = !on;
  keys.value = typed = "";
  if (on && lastPointerType !== "mouse") keys.focus({ preventScroll: true });
  else if (!on && document.activeElement === keys) canvas.focus({ preventScroll: true });
}

keys.addEventListener("input", () => {
  const now = keys.value;
  let same = 0;
  while (same < typed.length && same < now.length && typed[same] === now[same]) ++same;
  for (let i = same; i < typed.length; ++i) send(L.eventKey, KeyWords.Backspace, 0, performance.now());
  for (const c of now.slice(same)) {
    const code = c.charCodeAt(0);
    if (code >= 32 && code < 127) send(L.eventKey, code, 0, performance.now());
  }
  typed = now;
});
document.getElementById("again").onclick = () => start();
document.getElementById("upload").onchange = (event) => {
  upload([...event.target.files]);
  event.target.value = "";
};
document.addEventListener("dragover", (event) => {
  event.preventDefault();
  document.body.classList.add("dropping");
});
document.addEventListener("dragleave", () => document.body.classList.remove("dropping"));
document.addEventListener("drop", (event) => {
  event.preventDefault();
  document.body.classList.remove("dropping");
  upload([...event.dataTransfer.files]);
});
window.addEventListener("resize", layout);

// --- The program -----------------------------------------------------------------------

function ended(code, { quiet = false } = {}) {
  worker.terminate();
  worker = null;
  control = null;
  if (quiet) return;
  canvas.hidden = true;
  document.getElementById("ended").hidden = false;
  setState("ended");
  if (code !== 0) document.getElementById("text").textContent += `Exit code ${code}.\n`;
}

// The two headers the page needs to share memory with its program, and what they must say.
const IsolationHeaders = { "Cross-Origin-Opener-Policy": "same-origin", "Cross-Origin-Embedder-Policy": "require-corp" };
const ReloadedForHeaders = "kelp-orbit-reloaded-for-headers";

// A host that does not send the headers: once the site's service worker answers for the
// page, it adds them, and the page is loaded again (once) to have them.
async function isolateThroughServiceWorker() {
  try {
    if (!navigator.serviceWorker || sessionStorage.getItem(ReloadedForHeaders)) return false;
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((done) => navigator.serviceWorker.addEventListener("controllerchange", done, { once: true }));
    sessionStorage.setItem(ReloadedForHeaders, "1");
    location.reload();
    return true;
  } catch {
    return false;
  }
}

// What the host sent in the place of the two headers, as a person can act on it.
async function sayWhatIsMissing() {
  let sent = null;
  try {
    sent = (await fetch(location.href, { method: "HEAD", cache: "no-store" })).headers;
  } catch {}
  const missing = Object.entries(IsolationHeaders)
    .filter(([name, value]) => sent?.get(name)?.toLowerCase() !== value)
    .map(([name, value]) => `${name}: ${value}` + (sent?.get(name) ? ` (it sent "${sent.get(name)}")` : " (it sent none)"));
  setState("unisolated");
  document.getElementById("message").textContent =
    "Kelp Orbit cannot start here: its program shares memory with the page, which a browser allows only " +
    (missing.length
      ? `when the server sends the headers ${missing.join(" and ")}, and this browser's service worker could not add them. `
      : "on a secure address (https:, or http://localhost), with the two headers the server sends. ") +
    "See the README on serving the page.";
}

async function start() {
  setState("loading");
  if (!self.crossOriginIsolated) {
    if (!(await isolateThroughServiceWorker())) await sayWhatIsMissing();
    return;
  }
  document.getElementById("ended").hidden = true;
  document.getElementById("text").textContent = "";
  document.getElementById("message").hidden = false;
  canvas.hidden = false;
  shared = new SharedArrayBuffer(L.bytes);
  control = new Int32Array(shared);
  bytes = new Uint8Array(shared);
  shownSeq = 0;
  sentButtons = 0;
  mailQueue = [];
  typingName = false;
  heldForName = null;
  // The worker compiles the module while the stored files are read.
  worker = new Worker("worker.js");
  worker.onmessage = async ({ data }) => {
    if ("file" in data) {
      await keepFiles([{ name: data.file, data: data.data }], { mailed: true });
    } else if ("text" in data) {
      document.getElementById("text").textContent += data.text + "\n";
    } else if ("plot" in data) {
      plotStarted(data.plot);
    } else if ("typing" in data) {
      typing(data.typing);
    } else if ("icon" in data) {
      showIcon(data.icon);
    } else if ("ended" in data) {
      ended(data.ended);
    } else if ("failed" in data) {
      document.getElementById("text").textContent += data.failed + "\n";
      ended(-1);
    }
  };
  worker.onerror = (event) => {
    document.getElementById("text").textContent += `${event.message}\n`;
    ended(-1);
  };
  await storedFilesRead;
  const handed = [...files].map(([name, { data }]) => ({ name, data }));
  worker.postMessage({ shared, timeOrigin: performance.timeOrigin, files: handed, view: linkedView });
  const thisRun = ++run;
  requestAnimationFrame(() => frame(thisRun));
}

// The site's own service worker keeps the site for offline starts (and adds the headers).
navigator.serviceWorker?.register("sw.js").catch(() => {});
try {
  if (self.crossOriginIsolated) sessionStorage.removeItem(ReloadedForHeaders);
} catch {}
readAddress();
layout();
const storedFilesRead = readStoredFiles();
start();
