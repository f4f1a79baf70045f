// Loaded ahead of the C library into a run that must be killed at the worst moment of a
// save: its bytes are all written and wait to reach the disk.
#include <csignal>

extern "C" int fsync(int) {
  std::raise(SIGKILL);
  return -1;
}
