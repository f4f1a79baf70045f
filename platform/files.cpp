// File services: plain names in the working directory, whole files read and written at once.
//
// Only regular files are read or replaced. Nothing is opened that could make the program
// wait (a FIFO or a device by the name): names are looked at without opening them, and
// every open is made without waiting and checked to have found a regular file.
//
// Files are replaced all or nothing by the one writer of the program (platform/filewriter.h);
// a failure stops the program with the old file as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/filehead.h"
#include "platform/filewriter.h"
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
  FileFault fault;
  if (!writeFileAtomically(target, data, length, fault)) {
    switch (fault.step) {
      case FileFault::Step::Kind:
        stopFor(ErrorFileCreate, "cannot replace", name, NotRegular);
      case FileFault::Step::Permission:
        stopFor(ErrorFileAccess, "cannot replace", name, fault.error);
      case FileFault::Step::Write:
        stopFor(ErrorDiskWrite, "cannot write", name, fault.error);
      case FileFault::Step::Name:
        stopFor(ErrorFileCreate, "cannot replace", name, fault.error);
      default:
        stopFor(ErrorFileCreate, "cannot create", name, fault.error);
    }
  }
  if (FileWritten) FileWritten(target.c_str() + 2);
}
