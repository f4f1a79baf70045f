// Recording a window session as a replay script (the format and its timing: replay.h) that
// kelp-orbit-replay plays back bit for bit.
//
// What the script holds:
// - Every readMouse answer: a `mouse X Y B` line whenever the answer differs from the
//   state last written (the replay starts at 320 100 0), and one `poll N` line for each run
//   of equal answers.
// - Every key that entered the keyboard buffer, in `key` lines placed so that the replay's
//   program sees each key at the very keyboard test at which the window's saw it (a plot
//   tests the keyboard once per iteration update, and Escape stops it there):
//   * pushed during a readMouse: before that poll, readable at once;
//   * pushed while readKey waited on an empty buffer: after everything so far, ending the
//     poll run there (the replay's waiting readKey runs the script on to that line);
//   * pushed into an empty buffer at any other time (long work, colour cycling, the main
//     loop's test): before the poll of the latest answered readMouse, with `after F`, F the
//     false answers of keyWaiting since that answer or since the read that last emptied
//     the buffer, whichever came later; the replay queues the group at that poll and counts
//     the same false answers once the keys before it are read. After a waiting readKey in
//     the same pass that place is gone: a key the next test sees at once joins the typed
//     keys' line; one seen only after false answers (the program never does this: after a
//     typed name comes one keyboard test before the next poll) follows with a comment and
//     is queued by the replay only at the next poll;
//   * pushed while other keys are still unread: in the same place, joined to the line
//     before it when that line is there, since it comes out with those keys.
//   A key without a character is one group: `key 0 72`.
// - At the end, `dump` of the screen and the colour registers as the last pass found them
//   at its readMouse, and the same 64,768 bytes written by the window itself beside the
//   script (the script's name + ".dump"; the line names it without its folder, so a replay
//   elsewhere writes it where it runs). When the session ended inside a readMouse (the
//   window closed while the program idled) the dump is of that readMouse, placed after the
//   last poll; otherwise of the latest answered one, placed just before its poll, since
//   the replay runs nothing after the last poll when the program ends right after it.
//   A session that ends in the middle of long work (the window closed during a plot) leaves
//   the screen of the last pass; the replay, which goes on to finish that work, dumps that
//   same screen before it starts the work and then stops at the end of the script. A
//   session that ends before its first poll leaves a comment and no dump.
//
// Lines are written and flushed as soon as nothing can change them any more (the poll run
// under way and the keys of the current pass stay open), so a crash leaves a usable script.
// The recorder counts keyWaiting calls from the countdown's reloads, so the fast path pays
// nothing for it.
#pragma once

#include <cstdint>

// Starts writing the session to the script at path (created or replaced), ending any
// recording under way first; false, with errno kept, when it cannot be created. Every way
// the process ends (exitProgram, a run-time error, the close button, a return from main)
// finishes the script through std::atexit.
bool startRecording(const char* path);
// Ends the script, if one is being written: its last lines, a dump of the screen as the
// last pass found it, and the same dump written beside it. Safe to call more than once.
void finishRecording();
// True between startRecording and finishRecording.
bool recordingOn();

// --- What the window backend reports (each does nothing while no script is written) ----
// readMouse has begun: DisplayMemory and the registers as this pass leaves them.
void recordPassBegins();
// readMouse answers this.
void recordMouseAnswer(int16_t x, int16_t y, uint16_t buttons);
// The program loaded the colour registers.
void recordColourRegisters(const uint8_t* palette);
// A key word has entered the keyboard buffer (KeysBuffered already counts it).
void recordKeyPushed(uint16_t word);
// readKey found the buffer empty and waits.
void recordKeyWait();
// readKey has taken a code from the buffer.
void recordKeyTaken();
// keyWaitingSlow has begun: the countdown ran out with this call.
void recordKeyTestBegins();
// keyWaitingSlow ends, the countdown reloaded.
void recordKeyTestEnds();
