// The memory the page and the program's worker share, and what each word of it means.
// Loaded by the page (a script) and by the worker (importScripts), so both read one layout.
"use strict";

const KelpShared = (() => {
  const words = {
    frameSeq: 0,   // bumped by the worker once a new screen and its registers are written
    wake: 1,       // bumped by the page at each animation frame and each event; the worker waits on it
    frames: 2,     // the page's animation frames so far
    ringHead: 3,   // events written by the page
    ringTail: 4,   // events taken by the worker
    mail: 5,       // a file handed to the worker: 0 none, 1 put, 2 delete; the worker sets it back to 0
    mailName: 6,   // the length of the file's name
    mailData: 7,   // the length of its bytes
  };
  const controlWords = 16;
  const ringEvents = 256;
  const eventWords = 4;  // kind, then three words
  const control = 0;
  const ring = control + controlWords * 4;
  const screen = ring + ringEvents * eventWords * 4;
  const registers = screen + 64000;
  const mailNameBytes = registers + 768;
  const mailDataBytes = mailNameBytes + 16;
  const mailDataMost = 65536;
  return Object.freeze({
    ...words,
    ringEvents,
    eventWords,
    ring: ring / 4,  // in words
    screen,
    registers,
    mailNameBytes,
    mailDataBytes,
    mailDataMost,
    bytes: mailDataBytes + mailDataMost,
    // Event kinds, as the backend reads them.
    eventMove: 1,     // driver x, y, time
    eventButtons: 2,  // button word, 0, time
    eventKey: 3,      // key word
  });
})();
