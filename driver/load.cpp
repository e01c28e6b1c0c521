// Opening files safely, and the bounded loader shared by both input files.
#include "driver/load.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "driver/fail.h"

#ifndef O_BINARY
#define O_BINARY 0  // no text mode to turn off outside Windows
#endif
#ifndef O_NONBLOCK
#define O_NONBLOCK 0  // no FIFO in a Windows directory
#endif

bool guard_standard_streams() {
#if !defined(_WIN32)
  // An open gives the lowest free descriptor: with 0 .. fd - 1 open, a closed
  // fd is taken by the null device itself.
  for (int fd = 0; fd <= 2; ++fd)
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF && open("/dev/null", O_RDWR) != fd) return false;
#endif
  // The Windows C runtime keeps descriptors 0 to 2 for the standard streams
  // even when a stream has no handle, so no file it opens can stand in for one.
  return true;
}

std::FILE* open_regular(const char* path, const char* mode) {
  // Not blocking: opening a FIFO for reading would wait for a writer. Only a
  // regular file is read; a FIFO, device or directory is refused before a byte
  // is read from it.
  int flags = (std::strchr(mode, '+') != nullptr ? O_RDWR : O_RDONLY) | O_BINARY | O_NONBLOCK;
  int fd = open(path, flags);
  if (fd < 0) return nullptr;
  struct stat status;
  std::FILE* stream = nullptr;
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) stream = fdopen(fd, mode);
  if (stream == nullptr) close(fd);
  return stream;
}

Loaded load_bounded(const char* path, unsigned char* buffer) {
  // "r+b": the file must exist and be writable, and no byte is translated.
  std::FILE* stream = open_regular(path, "r+b");
  if (stream == nullptr) fail("Cannot open %s\n", path);
  std::printf("Reading %s...\n", path);
  return {stream, read_bounded(stream, path, buffer)};
}

std::size_t read_bounded(std::FILE* stream, const char* path, unsigned char* buffer) {
  // Every byte value is data: only end of input or the bound ends the read.
  std::size_t count = std::fread(buffer, 1, kLoadBound, stream);
  // A read error must not pass for a shorter file.
  if (std::ferror(stream)) fail("Cannot read %s\n", path);
  return count;
}
