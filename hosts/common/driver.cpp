// The bookkeeping of a mouse driver, a keyboard buffer and a timer fed by host events.
#include "hosts/common/driver.h"

#include <time.h>

#include <algorithm>
#include <cstring>

#include "platform/platform.h"

using namespace kelp::driver;

// Turns a host's input events into the answers the program polls for. Button changes pass through
// driverSetButtons, which may hold a release back, into the pending queue that driverAnswer
// empties from the front. Keys wait in a ring as whole words and leave it as one or two codes,
// with KeysBuffered kept in step for keyWaiting's fast path. The time functions count timer ticks
// from midnight in integer arithmetic. The state is plain globals without locks, so events and
// polls have to come from one thread.
MouseDriver kelp::driver::MouseDrv;
KeyboardBuffer kelp::driver::Keyboard;
// Starting at 1 sends the first keyWaiting call down the slow path, which can then set a real
// countdown.
int KeyCountdown = 1;
int KeysBuffered = 0;

namespace {
constexpr int MaxReload = 1 << 24;
// The PC's timer: TimerHz / TimerDivisor ticks a second.
constexpr int64_t TimerHz = 1193182, TimerDivisor = 65536;

// The 16 colours the mode switch leaves in the first registers.
constexpr uint8_t ModeColours[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                        {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                        {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                        {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};

DriverMouse stateNow(uint16_t buttons) {
  DriverMouse m;
  m.buttons = buttons;
  // Until a move arrives after a reset, the stored x and y are passed over and DriverMouse's own
  // defaults, 320 and 100, are answered.
  if (MouseDrv.seen) {
    m.x = MouseDrv.x;
    m.y = MouseDrv.y;
  }
  return m;
}

void reportButtons(const DriverMouse& state) {
  MouseDrv.reported = state.buttons;
  if (MouseDrv.polling) {
    // When the queue is full the count stays put, so the newest state overwrites the last entry:
    // older changes keep their order and the final answer still matches the buttons as they are.
    if (MouseDrv.pendingCount < PendingButtonStates) ++MouseDrv.pendingCount;
    MouseDrv.pending[MouseDrv.pendingCount - 1] = state;
  } else {
    // Outside a poll, changes still queued are dropped as well; the next poll then answers from
    // reported.
    MouseDrv.pendingCount = 0;
  }
}

// Milliseconds from a to b on a wrapping clock, negative when b comes first.
int msBetween(uint32_t a, uint32_t b) { return static_cast<int32_t>(b - a); }

// The held-back release is reported after all, as it happened.
void releaseHold() {
  MouseDrv.holding = false;
  reportButtons(MouseDrv.held);
}

// One second is 1,000,000 * 1193182 / 65,536,000,000, so tick 18. A whole day's product is near
// 10^17, which fits in 64 bits.
int64_t tickOf(int64_t micros) { return micros * TimerHz / (1'000'000LL * TimerDivisor); }
}  // namespace

void driverReset() {
  MouseDrv.seen = false;
  MouseDrv.pendingCount = 0;
  MouseDrv.holding = false;
  MouseDrv.reported = MouseDrv.buttons;
}

void driverMoveTo(int16_t x, int16_t y) {
  MouseDrv.seen = true;
  MouseDrv.x = x;
  MouseDrv.y = y;
}

void driverSetButtons(uint16_t buttons, uint32_t atMs) {
  const uint16_t before = MouseDrv.buttons;
  if (buttons == before) return;
  MouseDrv.buttons = buttons;
  const DriverMouse state = stateNow(buttons);
  if (MouseDrv.holding) {
    // The other button let go in time: both go up together, 3 to 0.
    const bool together = buttons == 0 && msBetween(MouseDrv.heldAtMs, atMs) <= ReleaseHoldMs;
    if (!together) releaseHold();
    MouseDrv.holding = false;
    reportButtons(state);
  } else if (before == 3 && (buttons == 1 || buttons == 2)) {
    MouseDrv.holding = true;
    MouseDrv.held = state;
    MouseDrv.heldAtMs = atMs;
  } else {
    reportButtons(state);
  }
}

void driverPollBegins() { MouseDrv.polling = true; }

DriverMouse driverAnswer(uint32_t nowMs) {
  // This must come before the queue is read: the release joins it behind older changes, or becomes
  // the reported state.
  if (MouseDrv.holding && msBetween(MouseDrv.heldAtMs, nowMs) > ReleaseHoldMs) releaseHold();
  DriverMouse answer;
  if (MouseDrv.pendingCount > 0) {
    answer = MouseDrv.pending[0];
    --MouseDrv.pendingCount;
    std::memmove(MouseDrv.pending, MouseDrv.pending + 1, MouseDrv.pendingCount * sizeof(DriverMouse));
  } else {
    answer = stateNow(MouseDrv.reported);
  }
  MouseDrv.polling = false;
  return answer;
}

bool driverPushKey(uint16_t word) {
  if (Keyboard.count >= KeyRingSize) return false;
  // The free slot lies count places after head, modulo the ring size, so a full ring has to be
  // refused first or the oldest key would be overwritten.
  Keyboard.words[(Keyboard.head + Keyboard.count) % KeyRingSize] = word;
  ++Keyboard.count;
  ++KeysBuffered;
  return true;
}

uint8_t driverTakeKey() {
  if (Keyboard.secondHalf) {
    Keyboard.secondHalf = false;
    --KeysBuffered;
    return Keyboard.scanCode;
  }
  const uint16_t word = Keyboard.words[Keyboard.head];
  Keyboard.head = (Keyboard.head + 1) % KeyRingSize;
  --Keyboard.count;
  // The word 0x4800 gives 0 now and 0x48 next time. Its ring slot is free already, but
  // KeysBuffered falls only with the second half, so keyWaiting still sees a code to read.
  if ((word & 0xFF) == 0) {
    // The entry has become the second half; what can be read stays the same.
    Keyboard.secondHalf = true;
    Keyboard.scanCode = static_cast<uint8_t>(word >> 8);
    return 0;
  }
  --KeysBuffered;
  return static_cast<uint8_t>(word & 0xFF);
}

void driverReloadCountdown(uint64_t nowNs, uint64_t slowNs) {
  // At least 1, because the elapsed time is the divisor below.
  const uint64_t elapsedNs = std::max<uint64_t>(nowNs - Keyboard.lastSlowNs, 1);
  Keyboard.lastSlowNs = nowNs;
  const int64_t aimed =
      static_cast<int64_t>(Keyboard.reload) * static_cast<int64_t>(slowNs) / static_cast<int64_t>(elapsedNs);
  // One reload can at most double or halve the countdown, so a single odd interval cannot throw it
  // far off. With a reload of 1000, slowNs of 10 ms and 4 ms elapsed, 2500 is aimed at and 2000 is
  // set.
  const int64_t low = std::max(1, Keyboard.reload / 2), high = std::min(MaxReload, Keyboard.reload * 2);
  Keyboard.reload = static_cast<int>(std::clamp<int64_t>(aimed, low, high));
  KeyCountdown = Keyboard.reload;
}

void modeSwitchColours(uint8_t* palette) {
  std::memset(palette, 0, 768);
  std::memcpy(palette, ModeColours, sizeof ModeColours);
}

uint64_t nowNanos() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<uint64_t>(t.tv_sec) * 1'000'000'000ull + static_cast<uint64_t>(t.tv_nsec);
}

int64_t microsOfDay() {
  static bool started = false;
  static int64_t startMicros = 0;
  static uint64_t startNanos = 0;
  if (!started) {
    timespec real;
    clock_gettime(CLOCK_REALTIME, &real);
    tm local;
    localtime_r(&real.tv_sec, &local);
    startMicros =
        ((local.tm_hour * 60LL + local.tm_min) * 60 + local.tm_sec) * 1'000'000 + real.tv_nsec / 1000;
    startNanos = nowNanos();
    started = true;
  }
  // The remainder wraps the time to 0 at midnight. Setting the system clock later has no effect,
  // since the real-time clock is read once.
  return (startMicros + static_cast<int64_t>((nowNanos() - startNanos) / 1000)) % 86'400'000'000LL;
}

int hundredthsAt(int64_t micros) {
  // Going through the whole tick gives the timer's steps: one second is tick 18, which reads 98,
  // and tick 19 reads 4.
  return static_cast<int>(tickOf(micros) * TimerDivisor * 100 / TimerHz % 100);
}

int readNewHundredths(void (*beforeWaiting)(), void (*wait)(int64_t micros)) {
  // No reading is -1, so the first call returns without waiting.
  static int previous = -1;
  int64_t micros = microsOfDay();
  int reading = hundredthsAt(micros);
  if (reading == previous) {
    beforeWaiting();
    do {
      // The first microsecond of the next tick, rounded up.
      const int64_t nextTickMicros =
          ((tickOf(micros) + 1) * 1'000'000LL * TimerDivisor + TimerHz - 1) / TimerHz;
      // From midnight the next tick begins at 54,925.4 microseconds, so the wait is 54,926;
      // rounding down would wake just before the tick. An early return from wait does no harm, as
      // the loop reads the clock again.
      wait(std::max<int64_t>(nextTickMicros - micros, 1));
      micros = microsOfDay();
      reading = hundredthsAt(micros);
    } while (reading == previous);
  }
  previous = reading;
  return reading;
}

// --- The services this driver answers for its hosts ------------------------------------

bool mouseDriverPresent() { return true; }

void resetMouse() { driverReset(); }

bool keyWaiting() {
  return __builtin_expect(--KeyCountdown > 0, 1) ? __builtin_expect(KeysBuffered != 0, 0) : keyWaitingSlow();
}
