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
let screenshots = 0;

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

function showFiles() {
  const list = document.getElementById("files");
  for (const a of list.querySelectorAll("a")) URL.revokeObjectURL(a.href);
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
    link.href = URL.createObjectURL(new Blob([data]));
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

// --- The display -----------------------------------------------------------------------

function layout() {
  const base = tallPixels ? 240 : 200;
  const ratio = window.devicePixelRatio || 1;
  const w = stage.clientWidth * ratio, h = stage.clientHeight * ratio;
  // The largest whole multiple of the picture in device pixels, so every pixel is as wide as
  // the next; below 1x, a proportional fit.
  const whole = Math.floor(Math.min(w / 320, h / base));
  const scale = whole >= 1 ? whole : Math.min(w / 320, h / base);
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

function frame() {
  if (!control) return;
  if (draw() && document.body.dataset.state === "loading") {
    // For the browser's performance timeline (and the page's benchmark).
    performance.mark("kelp-first-frame");
    setState("running");
    document.getElementById("message").hidden = true;
  }
  sendMail();
  Atomics.add(control, L.frames, 1);
  wake();
  requestAnimationFrame(frame);
}

function saveScreenshot() {
  if (!control) return;
  const copy = document.createElement("canvas");
  copy.width = 320;
  copy.height = 200;
  copy.getContext("2d").putImageData(picture, 0, 0);
  copy.toBlob((blob) => {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = `KELP${String(++screenshots).padStart(4, "0")}.PNG`;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    notice(`Screenshot ${link.download} saved.`);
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

function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else stage.requestFullscreen().catch(() => {});
}

// --- Input -----------------------------------------------------------------------------

function send(kind, a, b, time) {
  if (!control) return;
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

stage.addEventListener("pointermove", pointer);
stage.addEventListener("pointerdown", (event) => {
  if (event.target.closest("#ended")) return;
  stage.setPointerCapture(event.pointerId);
  canvas.focus({ preventScroll: true });
  event.preventDefault();
  pointer(event);
});
stage.addEventListener("pointerup", pointer);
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
    if (!event.repeat) saveScreenshot();
  } else {
    return false;
  }
  return true;
}

window.addEventListener("keydown", (event) => {
  const target = event.target;
  // A focused control of the page keeps its own activation keys.
  if (target !== canvas && target.closest("aside") && (event.key === "Enter" || event.key === " ")) return;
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

function ended(code) {
  worker.terminate();
  worker = null;
  control = null;
  canvas.hidden = true;
  document.getElementById("ended").hidden = false;
  setState("ended");
  if (code !== 0) document.getElementById("text").textContent += `Exit code ${code}.\n`;
}

async function start() {
  setState("loading");
  if (!self.crossOriginIsolated) {
    document.getElementById("message").textContent =
      "This page needs to be served with the headers Cross-Origin-Opener-Policy: same-origin and " +
      "Cross-Origin-Embedder-Policy: require-corp (make serve-web does so).";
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
  // The worker compiles the module while the stored files are read.
  worker = new Worker("worker.js");
  worker.onmessage = async ({ data }) => {
    if ("file" in data) {
      await keepFiles([{ name: data.file, data: data.data }], { mailed: true });
    } else if ("text" in data) {
      document.getElementById("text").textContent += data.text + "\n";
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
  worker.postMessage({ shared, timeOrigin: performance.timeOrigin, files: handed });
  requestAnimationFrame(frame);
}

layout();
const storedFilesRead = readStoredFiles();
start();
