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

// --- Stored files (IndexedDB) ----------------------------------------------------------

const store = (() => {
  let opened = null;
  function db() {
    opened ??= new Promise((resolve, reject) => {
      const request = indexedDB.open("kelp-orbit", 1);
      request.onupgradeneeded = () => request.result.createObjectStore("files");
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    return opened;
  }
  async function run(mode, work) {
    const files = (await db()).transaction("files", mode).objectStore("files");
    return new Promise((resolve, reject) => {
      const request = work(files);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }
  return {
    async all() {
      const names = await run("readonly", (s) => s.getAllKeys());
      const data = await run("readonly", (s) => s.getAll());
      return names.map((name, i) => ({ name, data: data[i] }));
    },
    put: (name, data) => run("readwrite", (s) => s.put(data, name)),
    remove: (name) => run("readwrite", (s) => s.delete(name)),
  };
})();

async function showFiles() {
  const list = document.getElementById("files");
  for (const a of list.querySelectorAll("a")) URL.revokeObjectURL(a.href);
  list.replaceChildren();
  for (const { name, data } of (await store.all()).sort((a, b) => (a.name < b.name ? -1 : 1))) {
    const item = document.createElement("li");
    item.dataset.name = name;
    const label = document.createElement("span");
    label.className = "name";
    label.textContent = name;
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([data]));
    link.download = name;
    link.textContent = "download";
    const remove = document.createElement("button");
    remove.type = "button";
    remove.textContent = "delete";
    remove.onclick = async () => {
      await store.remove(name);
      mail(2, name, new Uint8Array(0));
      await showFiles();
    };
    item.append(label, link, remove);
    list.append(item);
  }
}

// Hands a file (1 put, 2 delete) to the running program's working directory, one at a time.
function mail(kind, name, data) {
  mailQueue.push({ kind, name, data });
}

function sendMail() {
  if (!control || mailQueue.length === 0 || Atomics.load(control, L.mail) !== 0) return;
  const { kind, name, data } = mailQueue.shift();
  const nameBytes = new TextEncoder().encode(name);
  bytes.set(nameBytes, L.mailNameBytes);
  bytes.set(data, L.mailDataBytes);
  control[L.mailName] = nameBytes.length;
  control[L.mailData] = data.length;
  Atomics.store(control, L.mail, kind);
  wake();
}

async function upload(files) {
  for (const file of files) {
    const name = file.name.toUpperCase();
    if (!ParameterName.test(name)) {
      notice(`${file.name} refused: a parameter file's name is up to eight letters or digits and .SET.`);
      continue;
    }
    if (file.size > L.mailDataMost) {
      notice(`${file.name} refused: it is too large to be a parameter file.`);
      continue;
    }
    const data = new Uint8Array(await file.arrayBuffer());
    await store.put(name, data);
    mail(1, name, data);
    notice(`${name} is in the working directory.`);
    await showFiles();
  }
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
      await store.put(data.file, data.data);
      await showFiles();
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
  worker.postMessage({ shared, timeOrigin: performance.timeOrigin, files: await store.all() });
  requestAnimationFrame(frame);
}

layout();
showFiles();
start();
