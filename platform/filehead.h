// The first bytes of a small regular file, read without waiting: the one way a file the
// user names (a parameter file above all) is read, whoever words what went wrong.
#pragma once

#include <cstddef>
#include <cstdint>

struct FileHead {
  enum Outcome : uint8_t {
    Read,        // size bytes are in the buffer
    CannotOpen,  // error says why
    NotRegular,  // a directory, a FIFO, a device...: never read
    CannotRead,  // error says why
    CannotClose  // read, but error came back from closing it
  };
  Outcome outcome = Read;
  int error = 0;    // errno of CannotOpen, CannotRead and CannotClose
  size_t size = 0;  // bytes read: the file's size, or capacity for a longer file
};

// Reads up to capacity bytes of the file at path (a path as the system takes it) into
// buffer. The file is opened without waiting and read only when it is then found to be a
// regular file, so a FIFO or a device put in a file's place never holds the caller up.
FileHead readFileHead(const char* path, uint8_t* buffer, size_t capacity);
// The same opening for a reader of its own (a long picture read in parts): a descriptor of
// the regular file at path, open for reading, which the caller closes; -1 with the outcome
// CannotOpen (and its error) or NotRegular otherwise.
int openRegularFile(const char* path, FileHead& head);
