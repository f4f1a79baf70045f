// The program's side of the page: runs the WebAssembly module, which never returns to this
// worker's event loop, and gives its backend the shared memory to talk to the page through.
"use strict";

importScripts("shared.js");

const L = KelpShared;
const WorkingDirectory = "/kelp";
let control = null;  // Int32Array over the shared memory
let bytes = null;    // Uint8Array over it
let epoch = 0;       // the page's time origin for event times, in milliseconds
let lastWake = 0;

function readMail() {
  const count = Atomics.load(control, L.mail);
  if (count === 0) return;
  const decoder = new TextDecoder();
  let at = L.mailBytes;
  for (let i = 0; i < count; ++i) {
    const view = new DataView(bytes.buffer, at);
    const kind = view.getUint8(0);
    const nameLength = view.getUint8(1);
    const dataLength = view.getUint32(2, true);
    const nameAt = at + L.mailEntryHeader;
    const path = WorkingDirectory + "/" + decoder.decode(bytes.slice(nameAt, nameAt + nameLength));
    const data = bytes.slice(nameAt + nameLength, nameAt + nameLength + dataLength);
    if (kind === 1) Module.FS.writeFile(path, data);
    else if (kind === 2 && Module.FS.analyzePath(path).exists) Module.FS.unlink(path);
    at = nameAt + nameLength + dataLength;
  }
  Atomics.store(control, L.mail, 0);
}

// What the backend calls (hosts/web/web.cpp).
self.kelpWorker = {
  show(pixels, registers) {
    bytes.set(pixels, L.screen);
    bytes.set(registers, L.registers);
    Atomics.add(control, L.frameSeq, 1);
  },
  frames() {
    return Atomics.load(control, L.frames);
  },
  take(heap32, at, most) {
    readMail();
    let tail = Atomics.load(control, L.ringTail);
    const head = Atomics.load(control, L.ringHead);
    let n = 0;
    while (tail !== head && n < most) {
      const from = L.ring + tail * L.eventWords;
      for (let w = 0; w < L.eventWords; ++w) heap32[at + n * L.eventWords + w] = control[from + w];
      tail = (tail + 1) % L.ringEvents;
      ++n;
    }
    Atomics.store(control, L.ringTail, tail);
    return n;
  },
  wait(ms) {
    if (Atomics.load(control, L.wake) === lastWake) Atomics.wait(control, L.wake, lastWake, ms);
    lastWake = Atomics.load(control, L.wake);
  },
  nowMs() {
    return performance.timeOrigin + performance.now() - epoch;
  },
  mode(graphics) {
    postMessage({ mode: graphics ? "graphics" : "text" });
  },
  text(line) {
    postMessage({ text: line });
  },
  ended(code) {
    postMessage({ ended: code });
  },
  // The view the page's address names: its four reals and four words, or 0 for none.
  startView(reals, words) {
    if (!linkedView) return 0;
    reals.set([linkedView.centreX, linkedView.centreY, linkedView.juliaX, linkedView.juliaY]);
    words.set([linkedView.iterationLimit, linkedView.magnification, linkedView.multiplier, linkedView.julia ? 1 : 0]);
    return 1;
  },
  plotStarted(reals, words) {
    const [centreX, centreY, juliaX, juliaY] = reals;
    const [iterationLimit, magnification, multiplier, julia] = words;
    postMessage({ plot: { centreX, centreY, juliaX, juliaY, iterationLimit, magnification, multiplier, julia: julia !== 0 } });
  },
  typing(on) {
    postMessage({ typing: on !== 0 });
  },
  icon(image, width, height, palette) {
    postMessage({ icon: { image, width, height, palette } });
  },
};

// Every file the program writes arrives by a rename over its target: the page stores it.
function mirrorWrites() {
  const FS = Module.FS;
  const rename = FS.rename;
  FS.rename = (from, to) => {
    rename.call(FS, from, to);
    const path = FS.lookupPath(to).path;
    const slash = path.lastIndexOf("/");
    if (path.slice(0, slash) !== WorkingDirectory) return;
    const data = FS.readFile(path);
    postMessage({ file: path.slice(slash + 1), data }, [data.buffer]);
  };
}

// The module compiles while the page reads the stored files; the program starts once both
// the runtime and the page's first message are there.
let runtimeReady = false;
let files = null;
let linkedView = null;  // the settings the page's address names, or null

function startWhenReady() {
  if (!runtimeReady || !files) return;
  // The folder is the page's alone: file modes mean nothing there, and the runtime's umask
  // answers no mask, which would leave the program's files unwritable.
  Module.FS.ignorePermissions = true;
  Module.FS.mkdir(WorkingDirectory);
  Module.FS.chdir(WorkingDirectory);
  for (const f of files) Module.FS.writeFile(WorkingDirectory + "/" + f.name, f.data);
  mirrorWrites();
  try {
    Module.callMain([]);
  } catch (e) {
    if (e?.name !== "ExitStatus" && e !== "unwind") postMessage({ failed: String(e) });
  }
}

self.onmessage = (event) => {
  control = new Int32Array(event.data.shared);
  bytes = new Uint8Array(event.data.shared);
  epoch = event.data.timeOrigin;
  lastWake = Atomics.load(control, L.wake);
  files = event.data.files;
  linkedView = event.data.view ?? null;
  startWhenReady();
};

self.Module = {
  noInitialRun: true,
  print: (text) => postMessage({ text }),
  printErr: (text) => postMessage({ text }),
  onRuntimeInitialized() {
    runtimeReady = true;
    startWhenReady();
  },
};
importScripts("kelp-orbit.js");
