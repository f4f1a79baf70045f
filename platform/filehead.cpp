// Reading the start of a regular file without waiting for anything else by its name.
#include "platform/filehead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

int openRegularFile(const char* path, FileHead& head) {
  int fd;
  do fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    head.outcome = FileHead::CannotOpen;
    head.error = errno;
    return -1;
  }
  // Looked at through the open file, so nothing can be put in its place in between.
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    head.outcome = FileHead::NotRegular;
    return -1;
  }
  return fd;
}

FileHead readFileHead(const char* path, uint8_t* buffer, size_t capacity) {
  FileHead head;
  const int fd = openRegularFile(path, head);
  if (fd < 0) return head;
  while (head.size < capacity) {
    const ssize_t n = ::read(fd, buffer + head.size, capacity - head.size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      head.outcome = FileHead::CannotRead;
      head.error = errno;
      ::close(fd);
      return head;
    }
    if (n == 0) break;
    head.size += static_cast<size_t>(n);
  }
  if (::close(fd) != 0 && errno != EINTR) {
    head.outcome = FileHead::CannotClose;
    head.error = errno;
  }
  return head;
}
