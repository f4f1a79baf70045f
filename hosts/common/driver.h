// The PC's mouse driver, keyboard buffer and timer as a backend that takes a host's input
// events keeps them (the window, the web page): button changes between polls, the release
// hold, the key ring, the keyboard test's countdown and the hundredths of the time of day.
//
// Both buttons released together: the program resumes a plot only when a poll sees both
// buttons go up at once, which fingers never quite manage. So when one of two held
// buttons is released, that release is held back for up to ReleaseHoldMs; if the other
// follows within that time the polls see both go up together, otherwise the held-back
// release is reported as it happened (a press or any other change ends the wait at once).
//
// While the program polls, a press and release between two polls must still reach it as
// two answers, as a human's slower click would; outside polls (long work) the driver only
// knows the buttons as they are, and such a click is lost as on the machine.
#pragma once

#include <cstdint>

constexpr int KeyRingSize = 15;          // the keys the machine's buffer held; more are dropped
constexpr int PendingButtonStates = 16;  // button changes remembered between two polls
constexpr int ReleaseHoldMs = 50;        // how long the first of two releases may wait for the other

// What a readMouse answers: the driver's position and button word.
struct DriverMouse {
  int16_t x = 320, y = 100;
  uint16_t buttons = 0;
  bool operator==(const DriverMouse&) const = default;
};

// Pending changes and any hold forgotten; the position reads 320, 100 until the host
// pointer next moves; the buttons held now are what polls answer.
void driverReset();
// The host pointer is at this driver position (x 0..638, y 0..199) now.
void driverMoveTo(int16_t x, int16_t y);
// The host's buttons are this word now (bit 0 left, bit 1 right), at host time atMs.
void driverSetButtons(uint16_t buttons, uint32_t atMs);
// From now until driverAnswer, button changes are remembered one by one for the polls.
void driverPollBegins();
// The poll's answer at host time nowMs: the oldest change not yet answered, else the state
// now; a hold older than ReleaseHoldMs is let go first.
DriverMouse driverAnswer(uint32_t nowMs);

// Puts a word in the keyboard buffer (low byte the character code or 0, high byte the scan
// code); false, and dropped, when the buffer holds KeyRingSize keys.
bool driverPushKey(uint16_t word);
// One key code from a buffer that has one (KeysBuffered > 0); a word without a character
// gives 0 now and its scan code at the next call.
uint8_t driverTakeKey();
// Reloads keyWaiting's countdown, adapted so that its slow path runs about every slowNs
// whatever the caller does between its calls.
void driverReloadCountdown(uint64_t nowNs, uint64_t slowNs);

// The slow half of keyWaiting, which each host that uses this driver defines: adapts the
// countdown (driverReloadCountdown), takes the host's events, shows a frame that is due, and
// answers whether a key is readable. This driver's keyWaiting (the fast path, a decrement
// and a load, inlined into the plot by link-time optimisation) calls it when the countdown
// runs out; its mouseDriverPresent answers true and its resetMouse is driverReset.
[[gnu::cold]] bool keyWaitingSlow();

// The 768 6-bit components the switch to the 320x200 mode leaves in the colour registers:
// the 16 text colours in the first entries, black in the others.
void modeSwitchColours(uint8_t* palette);

// Nanoseconds of a monotonic clock.
uint64_t nowNanos();
// Microseconds since local midnight, from the real-time clock at the first call and the
// monotonic clock since.
int64_t microsOfDay();
// The hundredths field of the time of day at that many microseconds after midnight, as the
// PC's timer counts it (18.2 ticks a second, so it advances in steps of 5 or 6).
int hundredthsAt(int64_t micros);
// readHundredths for a backend: every call but the first answers a new reading, so a
// reading equal to the last one answered is waited out: beforeWaiting() once, then
// wait(micros) for at most micros (the rest of the timer's tick) until the reading changes.
int readNewHundredths(void (*beforeWaiting)(), void (*wait)(int64_t micros));

// --- Globals ---------------------------------------------------------------------------
namespace kelp::driver {
struct MouseDriver {
  bool seen = false;                         // the host pointer has moved since the reset
  int16_t x = 320, y = 100;                  // where it is, as the driver reports it
  uint16_t buttons = 0;                      // the buttons held now
  uint16_t reported = 0;                     // the buttons a poll answers when no change is pending
  bool polling = false;                      // inside readMouse: button changes are remembered
  DriverMouse pending[PendingButtonStates];  // changes not yet answered, oldest first
  int pendingCount = 0;
  bool holding = false;   // the release of one of two held buttons waits for the other's
  DriverMouse held;       // the state that release made
  uint32_t heldAtMs = 0;  // its host time, milliseconds
};
extern MouseDriver MouseDrv;

struct KeyboardBuffer {
  uint16_t words[KeyRingSize] = {};  // low byte character code, high byte scan code
  int head = 0, count = 0;
  bool secondHalf = false;  // the scan code of a key without a character is still to come
  uint8_t scanCode = 0;
  int reload = 1;           // the countdown's next start
  uint64_t lastSlowNs = 0;  // when the countdown was last reloaded
};
extern KeyboardBuffer Keyboard;
}  // namespace kelp::driver

// keyWaiting's fast path: calls left before the slow path runs, and codes readable now
// (a two-part key counts once until both halves are read).
extern int KeyCountdown;
extern int KeysBuffered;
