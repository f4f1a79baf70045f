// The one way any part of the program writes a file: atomically, so that a reader, a crash
// or a kill at any moment finds the old file whole or the new one whole, never a part.
//
// The new bytes go to a file in the target's own directory that has no name until they are
// complete and on the disk (fsync); only then is it named. A new file is linked straight in
// under its name; a replaced one is linked under a short temporary name and at once renamed
// over the target, with every catchable signal held off between the two, and before the file
// is closed. Where the file system has no unnamed files, a file under the short temporary
// name stands in from the start, and a signal that ends the program while it is written
// leaves it behind. A temporary name carries this machine's tag and the process's number; a
// save removes the temporaries of processes of this machine that have died in the
// directory it writes in, so whatever a kill -9 or a power cut left does not stay.
//
// What a target name may stand for: nothing yet (a new file, created with 0666 less the
// umask), a regular file the user may write (replaced: it keeps its permissions, and its
// owner where that can be kept), or a symbolic link, which is followed to the file it names
// and that file replaced beside it (the link stays a link), unless it lies in a sticky folder
// everyone may write (/tmp) and belongs to neither this user nor the folder's owner, which
// the system's own rule for such folders forbids following. A directory, FIFO, device or
// socket, or a file the user may not write, is refused before anything is made. Any name the
// file system takes works: the temporary's name is short whatever the target's length.
//
// A file-size limit is a failed write (EFBIG), never the end of the program: beginning a
// file sets SIGXFSZ to be ignored for the rest of the run.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// What went wrong, and at which step; the old file is as it was whatever the step.
struct FileFault {
  enum class Step {
    None,
    Kind,        // the name stands for a directory, FIFO, device or socket
    Permission,  // a file the user may not write
    Create,      // the new file (or its temporary name) could not be made
    Write,       // a write, the permissions or the fsync failed (disk full, size limit)
    Name,        // the complete file could not take the target's name
  };
  Step step = Step::None;
  int error = 0;       // the errno behind it; 0 for Kind
  std::string reason;  // one phrase: "it is a directory", "No space left on device"
};

// A file on its way: begun, written to, then finished or dropped. Not copied; the
// destructor drops a file that was neither finished nor dropped.
struct AtomicFile {
  int fd = -1;             // -1 when nothing is open
  std::string directory;   // where the file will be named: the target's own, after links
  std::string target;      // the path it will replace or claim, after links
  std::string temporary;   // its name until the rename; "" while it has none
  mode_t mode = 0;         // the permissions it will have
  uid_t owner = 0;         // of the file it replaces, kept where the system lets
  gid_t group = 0;
  bool replacing = false;  // a file is there to be replaced
  bool unnamed = true;     // may use a file without a name; false: a temporary name from the start
  int error = 0;           // errno of the first failed write; later writes do nothing

  AtomicFile() = default;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  ~AtomicFile();
};

// Begins a file that will replace (or create) path; false and the fault when path stands
// for what cannot be replaced, or no file can be made beside it. Set file.unnamed to false
// before the call to write under a temporary name as where the file system has no unnamed
// files (the tests do).
bool beginFile(AtomicFile& file, const std::string& path, FileFault& fault);
// Begins a file that finishFileAsNew will name in directory ("" the working one).
bool beginNewFile(AtomicFile& file, const std::string& directory, FileFault& fault);
// Appends the bytes; false once any write has failed (the errno in file.error).
bool putBytes(AtomicFile& file, const void* data, size_t length);
// Makes the file complete on disk and gives it the name begun with, replacing what was
// there; false and the fault otherwise, with the file dropped. Closes the file either way.
bool finishFile(AtomicFile& file, FileFault& fault);
// The same, but never replacing: the file takes the first of nameOf(1), nameOf(2), ...,
// nameOf(count) that is free at that moment (each a path in the file's directory),
// which goes to chosen. The Name fault with EEXIST when every name is taken.
bool finishFileAsNew(AtomicFile& file, const std::function<std::string(int)>& nameOf, int count,
                     std::string& chosen, FileFault& fault);
// Abandons the file: closed, and its temporary name, if it had one, removed.
void dropFile(AtomicFile& file);

// The whole of it at once: path replaced (or created) with exactly these bytes.
bool writeFileAtomically(const std::string& path, const void* data, size_t length, FileFault& fault);
