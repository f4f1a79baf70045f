// Loaded ahead of the C library into a run that must be asked to stop at the worst moment of
// a save: its file has a temporary name and is about to take the target's.
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>

extern "C" int rename(const char* from, const char* to) {
  std::raise(SIGTERM);
  return static_cast<int>(::syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}
