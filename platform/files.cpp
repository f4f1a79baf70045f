// File services: plain names in the working directory, whole files read and written at once.
//
// Only regular files are read or replaced. Nothing is opened that could make the program
// wait (a FIFO or a device by the name): names are looked at without opening them, and
// every open is made without waiting and checked to have found a regular file.
//
// A file is replaced only once its new bytes are complete on disk. They go to a file in the
// same directory that has no name yet (O_TMPFILE), so a save killed half way leaves nothing
// behind; once complete it is linked under the target's name when that is free, else under
// a temporary name at once renamed over the target. Where the file system has no unnamed
// files, a named temporary file beside the target stands in. A replaced file keeps its
// permissions. A failure at any point removes the temporary file and stops the program, so
// the old file stays as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/filehead.h"
#include "platform/platform.h"

void (*FileWritten)(const char* name) = nullptr;

namespace {

// Every name reaches the system as a path inside the working directory: any character that
// the host reads as a separator (or a drive) becomes '_'.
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

[[noreturn]] void stopFor(int number, const char* action, const char* name, const char* why) {
  const std::string what = std::string(action) + " " + name + ": " + why;
  stopWithRunTimeError(number, what.c_str());
}

[[noreturn]] void stopFor(int number, const char* action, const char* name, int error) {
  stopFor(number, action, name, std::strerror(error));
}

constexpr char NotRegular[] = "not a regular file";

int openErrorNumber(int error) { return error == ENOENT ? ErrorFileNotFound : ErrorFileAccess; }

// Opens a regular file for reading; anything else by the name stops the program.
int openForReading(const char* name) {
  int fd;
  do fd = ::open(hostPath(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) stopFor(openErrorNumber(errno), "cannot open", name, errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    stopFor(ErrorDiskRead, "cannot read", name, NotRegular);
  }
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

// A new file's bytes on their way: without a name until complete, or under temp.
struct TempFile {
  int fd = -1;
  std::string temp;  // empty while the file has no name
};

TempFile createTemp(const std::string& target, const char* name) {
  TempFile t;
#ifdef O_TMPFILE
  do t.fd = ::open(".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  while (t.fd < 0 && errno == EINTR);
  if (t.fd >= 0) return t;
#endif
  // No unnamed files here (the kernel or the file system): a named one, which mkstemp
  // creates only where no file is.
  t.temp = target + ".~XXXXXX";
  t.fd = ::mkstemp(t.temp.data());
  if (t.fd < 0) stopFor(ErrorFileCreate, "cannot create", name, errno);
  return t;
}

// Closes and removes the temporary file of a write that cannot be completed, then stops.
[[noreturn]] void abandonTemp(const TempFile& t, int number, const char* action, const char* name,
                              int error) {
  ::close(t.fd);
  if (!t.temp.empty()) ::unlink(t.temp.c_str());
  stopFor(number, action, name, error);
}

// Gives the unnamed file of fd the name path, which must be free; false with errno set when
// that cannot be done. Linking a file by its descriptor takes a privilege on older kernels;
// the same file through /proc does not.
bool linkUnnamed(int fd, const std::string& path) {
  if (::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return true;
  if (errno == EEXIST) return false;
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Links the complete unnamed file under a free temporary name beside the target, which
// goes to temp; false with errno set when none can be had.
bool linkUnderTemporaryName(int fd, const std::string& target, std::string* temp) {
  static unsigned serial = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const unsigned mix = static_cast<unsigned>(::getpid()) * 2654435761u ^
                         static_cast<unsigned>(std::time(nullptr)) ^ (++serial * 40503u);
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".~%06X", mix & 0xFFFFFFu);
    if (linkUnnamed(fd, target + suffix)) {
      *temp = target + suffix;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

}  // namespace

FileStatus fileStatusOf(const char* name) {
  FileStatus status;
  if (*name == '\0') return status;
  const std::string path = hostPath(name);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    // A link that leads nowhere is a name all the same.
    status.named = ::lstat(path.c_str(), &info) == 0;
    return status;
  }
  status.named = true;
  if (!S_ISREG(info.st_mode)) return status;
  status.readable = ::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) == 0;
  status.writable = ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
  return status;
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
  const FileHead head = readFileHead(hostPath(name).c_str(), buffer, capacity);
  switch (head.outcome) {
    case FileHead::Read:
      break;
    case FileHead::CannotOpen:
      stopFor(openErrorNumber(head.error), "cannot open", name, head.error);
    case FileHead::NotRegular:
      stopFor(ErrorDiskRead, "cannot read", name, NotRegular);
    case FileHead::CannotRead:
      stopFor(ErrorDiskRead, "cannot read", name, head.error);
    case FileHead::CannotClose:
      stopFor(ErrorFileClose, "cannot close", name, head.error);
  }
  return head.size;
}

void writeWholeFile(const char* name, const uint8_t* data, size_t length) {
  const std::string target = hostPath(name);
  // Only a regular file that the user may write is replaced, and it keeps its permissions.
  mode_t mode = newFileMode();
  bool replacing = false;
  {
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0 || ::lstat(target.c_str(), &info) == 0) {
      if (!S_ISREG(info.st_mode)) stopFor(ErrorFileCreate, "cannot replace", name, NotRegular);
      if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        stopFor(ErrorFileAccess, "cannot replace", name, errno);
      mode = info.st_mode & 0777;
      replacing = true;
    }
  }
  TempFile t = createTemp(target, name);

  // A file size limit must come back as a failed write, not end the program with the
  // temporary file left behind.
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, &previous);
  int failure = 0;
  size_t done = 0;
  while (done < length && failure == 0) {
    const ssize_t n = ::write(t.fd, data + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      failure = n < 0 ? errno : ENOSPC;
    else
      done += static_cast<size_t>(n);
  }
  if (failure == 0 && ::fchmod(t.fd, mode) != 0) failure = errno;
  if (failure == 0 && ::fsync(t.fd) != 0) failure = errno;
  ::sigaction(SIGXFSZ, &previous, nullptr);
  if (failure != 0) abandonTemp(t, ErrorDiskWrite, "cannot write", name, failure);

  // The complete file gets its name: the target's own when that is free, else a temporary
  // one that is renamed over the target.
  bool atTarget = false;
  if (t.temp.empty()) {
    atTarget = !replacing && linkUnnamed(t.fd, target);
    if (!atTarget && !replacing && errno != EEXIST)
      abandonTemp(t, ErrorFileCreate, "cannot create", name, errno);
    if (!atTarget && !linkUnderTemporaryName(t.fd, target, &t.temp))
      abandonTemp(t, ErrorFileCreate, "cannot create", name, errno);
  }
  if (::close(t.fd) != 0 && errno != EINTR) {
    const int error = errno;
    if (!t.temp.empty()) ::unlink(t.temp.c_str());
    stopFor(ErrorFileClose, "cannot close", name, error);
  }
  if (!atTarget && ::rename(t.temp.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(t.temp.c_str());
    stopFor(ErrorFileCreate, "cannot replace", name, error);
  }
  if (FileWritten) FileWritten(target.c_str() + 2);
}
