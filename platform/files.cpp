// File services: plain names in the working directory, whole files read and written at once.
//
// A file is replaced only once its new bytes are complete on disk: they go to a temporary
// file in the same directory, which is renamed over the target at the end. A failure at any
// point removes the temporary file and stops the program, so the old file stays as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"

void (*FileWritten)(const char* name) = nullptr;

namespace {

// Every name reaches the system as a path inside the working directory: any character that
// the host reads as a separator (or a drive) becomes '_', and a name that would stand for a
// directory itself ("", ".", "..") is refused by the caller.
std::string hostPath(const char* name) {
  std::string path = "./";
  for (const char* p = name; *p != '\0'; ++p) {
    char c = *p;
#if defined(_WIN32)
    if (c == '/' || c == '\\' || c == ':') c = '_';
#else
    if (c == '/') c = '_';
#endif
    path.push_back(c);
  }
  return path;
}

bool namesADirectory(const char* name) {
  return std::strcmp(name, "") == 0 || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

[[noreturn]] void stopFor(int number, const char* action, const char* name, int error) {
  const std::string what = std::string(action) + " " + name + ": " + std::strerror(error);
  stopWithRunTimeError(number, what.c_str());
}

int openErrorNumber(int error) { return error == ENOENT ? ErrorFileNotFound : ErrorFileAccess; }

int openForReading(const char* name) {
  if (namesADirectory(name)) stopFor(ErrorFileAccess, "cannot open", name, EISDIR);
  int fd;
  do fd = ::open(hostPath(name).c_str(), O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) stopFor(openErrorNumber(errno), "cannot open", name, errno);
  return fd;
}

void closeAfterReading(int fd, const char* name) {
  if (::close(fd) != 0 && errno != EINTR) stopFor(ErrorFileClose, "cannot close", name, errno);
}

// The permissions a newly created file gets: read and write for all, less the umask.
mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Closes and removes the temporary file of a write that cannot be completed, then stops.
[[noreturn]] void abandonTemp(int fd, const std::string& temp, const struct sigaction& previous, int number,
                              const char* action, const char* name, int error) {
  ::close(fd);
  ::unlink(temp.c_str());
  ::sigaction(SIGXFSZ, &previous, nullptr);
  stopFor(number, action, name, error);
}

}  // namespace

bool fileOpenable(const char* name) {
  if (namesADirectory(name)) return false;
  int fd;
  do fd = ::open(hostPath(name).c_str(), O_RDWR | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

long fileSizeOf(const char* name) {
  const int fd = openForReading(name);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    stopFor(ErrorFileSize, "cannot take the size of", name, error);
  }
  closeAfterReading(fd, name);
  return static_cast<long>(info.st_size);
}

size_t readWholeFile(const char* name, uint8_t* buffer, size_t capacity) {
  const int fd = openForReading(name);
  size_t got = 0;
  while (got < capacity) {
    const ssize_t n = ::read(fd, buffer + got, capacity - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      stopFor(ErrorDiskRead, "cannot read", name, error);
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  closeAfterReading(fd, name);
  return got;
}

void writeWholeFile(const char* name, const uint8_t* data, size_t length) {
  if (namesADirectory(name)) stopFor(ErrorFileCreate, "cannot create", name, EISDIR);
  const std::string target = hostPath(name);
  std::string temp = target + ".~XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) stopFor(ErrorFileCreate, "cannot create", name, errno);

  // A file size limit must come back as a failed write, not end the program with the
  // temporary file left behind.
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, &previous);

  size_t done = 0;
  while (done < length) {
    const ssize_t n = ::write(fd, data + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) abandonTemp(fd, temp, previous, ErrorDiskWrite, "cannot write", name, n < 0 ? errno : ENOSPC);
    done += static_cast<size_t>(n);
  }
  if (::fchmod(fd, newFileMode()) != 0)
    abandonTemp(fd, temp, previous, ErrorDiskWrite, "cannot write", name, errno);
  if (::fsync(fd) != 0) abandonTemp(fd, temp, previous, ErrorDiskWrite, "cannot write", name, errno);
  ::sigaction(SIGXFSZ, &previous, nullptr);

  if (::close(fd) != 0 && errno != EINTR) {
    const int error = errno;
    ::unlink(temp.c_str());
    stopFor(ErrorFileClose, "cannot close", name, error);
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    stopFor(ErrorFileCreate, "cannot replace", name, error);
  }
  if (FileWritten) FileWritten(target.c_str() + 2);
}
