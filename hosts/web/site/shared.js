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
    mail: 5,       // how many files the page handed the worker; the worker sets it back to 0
  };
  const controlWords = 16;
  const ringEvents = 256;
  const eventWords = 4;  // kind, then three words
  const control = 0;
  const ring = control + controlWords * 4;
  const screen = ring + ringEvents * eventWords * 4;
  const registers = screen + 64000;
  // The mail: entries one after the other, each a kind byte (1 put, 2 delete), the name's
  // length (a byte), the data's length (32 bits, little-endian), the name, the data.
  const mailBytes = registers + 768;
  const mailEntryHeader = 6;
  const mailFileMost = 65536;
  const mailMost = 2 * mailFileMost;
  return Object.freeze({
    ...words,
    ringEvents,
    eventWords,
    ring: ring / 4,  // in words
    screen,
    registers,
    mailBytes,
    mailEntryHeader,
    mailFileMost,
    mailMost,
    bytes: mailBytes + mailMost,
    // Event kinds, as the backend reads them.
    eventMove: 1,     // driver x, y, time
    eventButtons: 2,  // button word, 0, time
    eventKey: 3,      // key word
  });
})();
