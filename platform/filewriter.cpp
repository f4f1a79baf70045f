// Files written all or nothing: unnamed until complete, named by one link or one rename.
#include "platform/filewriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

// Unnamed files and the privileged ways of linking them in are Linux's own.
#if defined(__linux__) && defined(O_TMPFILE)
constexpr bool HaveUnnamedFiles = true;
#else
constexpr bool HaveUnnamedFiles = false;
#endif

constexpr char TemporaryPrefix[] = ".kelp-";
constexpr int MaxLinkHops = 40;     // as the system's own limit on a path's links
constexpr int MaxTemporaries = 1000;  // names tried before giving up

// Four hex digits of this machine's name, so that a folder shared between machines never
// loses a live temporary of another machine to a process number that is free here.
const std::string& machineTag() {
  static const std::string tag = [] {
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    unsigned hash = 2166136261u;
    for (const char* p = host; *p != '\0'; ++p) hash = (hash ^ static_cast<unsigned char>(*p)) * 16777619u;
    char text[8];
    std::snprintf(text, sizeof text, "%04x", (hash ^ (hash >> 16)) & 0xFFFFu);
    return std::string(text);
  }();
  return tag;
}

// ".kelp-TAG-PID-N": at most 29 characters whatever the target's name.
std::string temporaryName(int attempt) {
  return TemporaryPrefix + machineTag() + "-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
}

// The process number of one of this machine's temporary names, or 0.
pid_t pidOfTemporary(const char* name) {
  const std::string prefix = TemporaryPrefix + machineTag() + "-";
  if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0) return 0;
  const char* p = name + prefix.size();
  long pid = 0;
  const char* digits = p;
  while (*p >= '0' && *p <= '9' && pid < 100000000) pid = pid * 10 + (*p++ - '0');
  if (p == digits || *p++ != '-' || *p < '0' || *p > '9') return 0;
  while (*p >= '0' && *p <= '9') ++p;
  return *p == '\0' ? static_cast<pid_t>(pid) : 0;
}

// Removes what killed processes of this machine left in the directory.
void removeStaleTemporaries(const std::string& directory) {
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return;
  const pid_t self = ::getpid();
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t pid = pidOfTemporary(entry->d_name);
    if (pid <= 0 || pid == self) continue;
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // alive, perhaps another user's
    ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

// The directory part of a path, with its last '/'; "" for a name in the working directory.
std::string directoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Whether the kernel's rule for links in shared folders lets this process follow the link:
// in a sticky folder that everyone may write (/tmp), only a link of one's own or of the
// folder's owner is followed, so that nobody can plant one there that leads a save of
// another user's elsewhere. The kernel applies the rule to an open; links followed by hand
// must apply it themselves.
bool mayFollow(const std::string& link, const struct stat& info) {
  struct stat folder {};
  const std::string directory = directoryOf(link);
  if (::stat(directory.empty() ? "." : directory.c_str(), &folder) != 0) return false;
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !shared || info.st_uid == ::geteuid() || info.st_uid == folder.st_uid;
}

// Follows symbolic links from path to the name of what they lead to, which may not exist yet;
// false and the errno when a link cannot be read or followed, or the links go round.
bool followLinks(std::string path, std::string& out, int& error) {
  for (int hop = 0; hop < MaxLinkHops; ++hop) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      out = path;
      return true;
    }
    if (!mayFollow(path, info)) {
      error = EACCES;
      return false;
    }
    std::string link(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
    if (n < 0) {
      error = errno;
      return false;
    }
    link.resize(static_cast<size_t>(n));
    path = !link.empty() && link[0] == '/' ? link : directoryOf(path) + link;
  }
  error = ELOOP;
  return false;
}

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a directory";
  if (S_ISFIFO(mode)) return "it is a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
  if (S_ISSOCK(mode)) return "it is a socket";
  return "not a regular file";
}

bool fail(FileFault& fault, FileFault::Step step, int error, const char* reason = nullptr) {
  fault.step = step;
  fault.error = error;
  fault.reason = reason != nullptr ? reason : std::strerror(error);
  return false;
}

// As fail, with the file dropped first; the errno is taken before dropping can change it.
bool dropAndFail(AtomicFile& file, FileFault& fault, FileFault::Step step, int error) {
  dropFile(file);
  return fail(fault, step, error);
}

// A size limit must come back as a failed write, not end the program with a file half made.
void ignoreFileSizeSignal() {
  struct sigaction now {};
  if (::sigaction(SIGXFSZ, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) return;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

// Every catchable signal held off for the length of one scope on this thread.
struct SignalsHeld {
  sigset_t before{};
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, &before);
  }
  ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &before, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
};

int openUnnamed(const std::string& directory) {
#if defined(__linux__) && defined(O_TMPFILE)
  int fd;
  do fd = ::open(directory.empty() ? "." : directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  return fd;
#else
  (void)directory;
  errno = EOPNOTSUPP;
  return -1;
#endif
}

// Gives the unnamed file the name path, which must be free; false with errno set otherwise.
// Linking by the descriptor itself takes a privilege; the same file through /proc does not.
bool linkUnnamed(int fd, const std::string& path) {
#if defined(__linux__)
  if (::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return true;
  if (errno == EEXIST) return false;
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
#else
  (void)fd, (void)path;
  errno = EOPNOTSUPP;
  return false;
#endif
}

// Moves the named temporary to path only if path is free; false with errno set otherwise.
bool renameIfFree(const std::string& from, const std::string& path) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  // Without an exclusive rename, an exclusive link and the temporary's name removed.
  if (::link(from.c_str(), path.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

// The bytes, the permissions and the owner on the disk before the file is named.
bool completeOnDisk(AtomicFile& file, FileFault& fault) {
  if (file.fd < 0) return fail(fault, FileFault::Step::Write, EBADF);
  if (file.error != 0) return dropAndFail(file, fault, FileFault::Step::Write, file.error);
  if (file.replacing) {
    // Only where the system lets (root, or a group of one's own); chown clears the set-id bits,
    // which the chmod after it puts back.
    if (file.owner != ::geteuid() || file.group != ::getegid()) (void)!::fchown(file.fd, file.owner, file.group);
    if (::fchmod(file.fd, file.mode) != 0) return dropAndFail(file, fault, FileFault::Step::Write, errno);
  }
  if (::fsync(file.fd) != 0) return dropAndFail(file, fault, FileFault::Step::Write, errno);
  return true;
}

bool closeFinished(AtomicFile& file, FileFault& fault) {
  const int fd = file.fd;
  file.fd = -1;
  file.temporary.clear();
  if (::close(fd) != 0 && errno != EINTR) return fail(fault, FileFault::Step::Write, errno);
  return true;
}

// Whatever the record held is dropped, for a new file.
void startOver(AtomicFile& file, FileFault& fault) {
  fault = FileFault{};
  dropFile(file);
  file.error = 0;
  file.replacing = false;
  ignoreFileSizeSignal();
}

// Makes the file that will be named in file.directory.
bool createIn(AtomicFile& file, FileFault& fault) {
  removeStaleTemporaries(file.directory);
  // Created with 0666, which the umask (or the directory's default permissions) narrows as
  // for any new file; a replacement takes the old file's permissions before it is named.
  if (file.unnamed && HaveUnnamedFiles) {
    file.fd = openUnnamed(file.directory);
    if (file.fd >= 0) return true;
    // Refused by this kernel or file system, or refused for a reason of its own: a named
    // temporary stands in, and where that fails too its errno is the one a user knows (a
    // folder that has gone answers O_TMPFILE with EPERM, an ordinary create with ENOENT).
  }
  for (int attempt = 0; attempt < MaxTemporaries; ++attempt) {
    const std::string temporary = file.directory + temporaryName(attempt);
    int fd;
    do fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
      file.fd = fd;
      file.temporary = temporary;
      return true;
    }
    if (errno != EEXIST) return fail(fault, FileFault::Step::Create, errno);
  }
  return fail(fault, FileFault::Step::Create, EEXIST);
}

}  // namespace

AtomicFile::~AtomicFile() {
  if (fd >= 0) dropFile(*this);
}

bool beginFile(AtomicFile& file, const std::string& path, FileFault& fault) {
  startOver(file, fault);
  if (path.empty()) return fail(fault, FileFault::Step::Create, ENOENT);
  int error = 0;
  if (!followLinks(path, file.target, error)) return fail(fault, FileFault::Step::Create, error);
  file.directory = directoryOf(file.target);

  struct stat info {};
  if (::lstat(file.target.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) return fail(fault, FileFault::Step::Kind, 0, kindOf(info.st_mode));
    if (::faccessat(AT_FDCWD, file.target.c_str(), W_OK, AT_EACCESS) != 0)
      return fail(fault, FileFault::Step::Permission, errno);
    file.replacing = true;
    file.mode = info.st_mode & 07777;
    file.owner = info.st_uid;
    file.group = info.st_gid;
  } else if (errno != ENOENT) {
    return fail(fault, FileFault::Step::Create, errno);
  } else if (!file.target.empty() && file.target.back() == '/') {
    return fail(fault, FileFault::Step::Kind, 0, kindOf(S_IFDIR));
  }

  return createIn(file, fault);
}

bool beginNewFile(AtomicFile& file, const std::string& directory, FileFault& fault) {
  startOver(file, fault);
  file.target.clear();
  file.directory = directory.empty() || directory.back() == '/' ? directory : directory + "/";
  return createIn(file, fault);
}

bool putBytes(AtomicFile& file, const void* data, size_t length) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (file.error == 0 && length > 0) {
    const ssize_t n = ::write(file.fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      file.error = n < 0 ? errno : ENOSPC;
      break;
    }
    bytes += n;
    length -= static_cast<size_t>(n);
  }
  return file.error == 0;
}

bool finishFile(AtomicFile& file, FileFault& fault) {
  fault = FileFault{};
  if (!completeOnDisk(file, fault)) return false;
  if (file.temporary.empty()) {
    if (!file.replacing && linkUnnamed(file.fd, file.target)) return closeFinished(file, fault);
    if (!file.replacing && errno != EEXIST) return dropAndFail(file, fault, FileFault::Step::Name, errno);
    // A file to replace (or one made by the name since): named beside it, then renamed over
    // it, with no signal in between that could leave the temporary name behind.
    const SignalsHeld held;
    int attempt = 0;
    while (!linkUnnamed(file.fd, file.directory + temporaryName(attempt))) {
      if (errno != EEXIST || ++attempt == MaxTemporaries)
        return dropAndFail(file, fault, FileFault::Step::Name, errno);
    }
    file.temporary = file.directory + temporaryName(attempt);
    if (::rename(file.temporary.c_str(), file.target.c_str()) != 0)
      return dropAndFail(file, fault, FileFault::Step::Name, errno);
    return closeFinished(file, fault);
  }
  if (::rename(file.temporary.c_str(), file.target.c_str()) != 0)
    return dropAndFail(file, fault, FileFault::Step::Name, errno);
  return closeFinished(file, fault);
}

bool finishFileAsNew(AtomicFile& file, const std::function<std::string(int)>& nameOf, int count,
                     std::string& chosen, FileFault& fault) {
  fault = FileFault{};
  file.replacing = false;  // nothing is replaced, so nothing's permissions are taken
  if (!completeOnDisk(file, fault)) return false;
  for (int number = 1; number <= count; ++number) {
    const std::string name = nameOf(number);
    const bool named = file.temporary.empty() ? linkUnnamed(file.fd, name) : renameIfFree(file.temporary, name);
    if (named) {
      chosen = name;
      return closeFinished(file, fault);
    }
    if (errno != EEXIST) return dropAndFail(file, fault, FileFault::Step::Name, errno);
  }
  return dropAndFail(file, fault, FileFault::Step::Name, EEXIST);
}

void dropFile(AtomicFile& file) {
  if (file.fd >= 0) ::close(file.fd);
  if (!file.temporary.empty()) ::unlink(file.temporary.c_str());
  file.fd = -1;
  file.temporary.clear();
}

bool writeFileAtomically(const std::string& path, const void* data, size_t length, FileFault& fault) {
  AtomicFile file;
  if (!beginFile(file, path, fault)) return false;
  putBytes(file, data, length);  // a failed write is finishFile's Write fault
  return finishFile(file, fault);
}
