// Preloaded into varnel by the fault tests: every file the tool opens becomes
// a stream (at fdopen) whose calls to the file (its open, and each read, write,
// repositioning and close that the C library makes beneath fread, fwrite,
// fseek, fflush and fclose) reach the real file through its system calls,
// are counted, and are logged; a chosen one of them fails for real, and the
// calls after it succeed again.
//
//   VARNEL_FAULT_CALL=n   the n-th call fails: an open opens nothing (EACCES),
//                         a read reads nothing (EIO), a
//                         write stores the first half of its bytes and no
//                         more (ENOSPC, as a disk that fills up), a
//                         repositioning does not move (EIO), a close closes
//                         the file and reports EIO
//   VARNEL_FAULT_LOG=path at exit, one line per call: "read progs.dat 1700",
//                         the kind, the file's name and the bytes it moved
//   VARNEL_FAULT_OUTPUT=n the n-th flush of standard output writes its
//                         bytes and reports a failure (EIO), as a device
//                         that fails behind them would
//   VARNEL_FAULT_NULL=1   /dev/null cannot be opened (ENOENT), as in a root
//                         that holds no /dev
//
// The streams are buffered as the C library buffers the real file, so that
// writes, repositionings and closes come in the same sizes and order as
// without this library; reads come a buffer at a time, so that a long read
// is several calls, each of which can fail. Standard output is touched only
// by VARNEL_FAULT_OUTPUT, standard error never, nor the .gcda files of a
// coverage build.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

enum { kFiles = 4, kCalls = 256 };

// One open file of the tool.
struct File {
  int fd;
  const char* name;  // as the tool named it, up to its last slash
  char buffer[BUFSIZ];
};

static struct File files[kFiles];
static int opened;

static struct {
  const char* kind;
  const char* name;
  long bytes;
} calls[kCalls];
static long made;

// Counts a call on the file named `name`; true when it is the one to fail.
static int strikes(const char* kind, const char* name) {
  long n = ++made;
  if (n <= kCalls) {
    calls[n - 1].kind = kind;
    calls[n - 1].name = name;
  }
  const char* chosen = getenv("VARNEL_FAULT_CALL");
  return chosen != NULL && atol(chosen) == n;
}

static void logged(long bytes) {
  if (made <= kCalls) calls[made - 1].bytes = bytes;
}

static ssize_t file_read(void* cookie, char* buffer, size_t size) {
  struct File* file = cookie;
  if (strikes("read", file->name)) {
    logged(0);
    errno = EIO;
    return -1;
  }
  ssize_t n = read(file->fd, buffer, size);
  logged(n);
  return n;
}

// The C library takes any count below `size` for a failed write and drops
// the rest of what it was writing; a count is given even for a write that
// stored nothing, since it reads -1 as a huge count.
static ssize_t file_write(void* cookie, const char* buffer, size_t size) {
  struct File* file = cookie;
  int struck = strikes("write", file->name);
  size_t wanted = struck ? size / 2 : size, done = 0;
  while (done < wanted) {
    ssize_t n = write(file->fd, buffer + done, wanted - done);
    if (n <= 0) break;
    done += (size_t)n;
  }
  logged((long)done);
  if (struck) errno = ENOSPC;
  return (ssize_t)done;
}

static int file_seek(void* cookie, off64_t* offset, int whence) {
  struct File* file = cookie;
  if (strikes("seek", file->name)) {
    logged(0);
    errno = EIO;
    return -1;
  }
  off64_t at = lseek64(file->fd, *offset, whence);
  logged(0);
  if (at < 0) return -1;
  *offset = at;
  return 0;
}

static int file_close(void* cookie) {
  struct File* file = cookie;
  int struck = strikes("close", file->name);
  logged(0);
  int status = close(file->fd);
  if (struck) {
    errno = EIO;
    return -1;
  }
  return status;
}

// In a coverage build, gcov's run-time library opens a .gcda file in the same
// way for each object of the program as it exits, to add the run's counts:
// those files are none of the tool's, so they are neither counted nor failed,
// and the calls logged are the tool's alone.
static int is_gcov_data(const char* name) {
  size_t length = strlen(name);
  return length > 5 && strcmp(name + length - 5, ".gcda") == 0;
}

static FILE* library_fdopen(int fd, const char* mode) {
  FILE* (*next)(int, const char*);
  void* found = dlsym(RTLD_NEXT, "fdopen");
  if (found == NULL) abort();
  memcpy(&next, &found, sizeof next);
  return next(fd, mode);
}

// The tool opens each file it reads as a descriptor and makes it a stream,
// "rb" or "r+b"; anything else goes to the C library's own fdopen. A struck
// open makes no stream, and the tool closes the descriptor.
FILE* fdopen(int fd, const char* mode) {
  if (mode[0] != 'r' || opened == kFiles) return library_fdopen(fd, mode);
  static char paths[kFiles][4096];
  char link[64];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t length = readlink(link, paths[opened], sizeof paths[opened] - 1);
  paths[opened][length > 0 ? length : 0] = 0;
  const char* slash = strrchr(paths[opened], '/');
  const char* name = slash != NULL ? slash + 1 : paths[opened];
  if (is_gcov_data(name)) return library_fdopen(fd, mode);
  if (strikes("open", name)) {
    logged(0);
    errno = EACCES;
    return NULL;
  }
  logged(0);
  struct File* file = &files[opened++];
  file->fd = fd;
  file->name = name;
  // The C library's buffer for a regular file: its block size, at most BUFSIZ.
  struct stat status;
  size_t size = BUFSIZ;
  if (fstat(fd, &status) == 0 && status.st_blksize > 0 && status.st_blksize < BUFSIZ)
    size = (size_t)status.st_blksize;
  cookie_io_functions_t functions = {file_read, file_write, file_seek, file_close};
  FILE* stream = fopencookie(file, mode, functions);
  if (stream == NULL || setvbuf(stream, file->buffer, _IOFBF, size) != 0) abort();
  return stream;
}

// The tool opens /dev/null only to stand in for a closed standard stream.
int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & O_CREAT) {
    va_list args;
    va_start(args, flags);
    mode = (mode_t)va_arg(args, int);
    va_end(args);
  }
  if (getenv("VARNEL_FAULT_NULL") != NULL && strcmp(path, "/dev/null") == 0) {
    errno = ENOENT;
    return -1;
  }
  int (*next)(const char*, int, ...);
  void* found = dlsym(RTLD_NEXT, "open");
  if (found == NULL) abort();
  memcpy(&next, &found, sizeof next);
  return next(path, flags, mode);
}

int fflush(FILE* stream) {
  static long flushes;
  int (*next)(FILE*);
  void* found = dlsym(RTLD_NEXT, "fflush");
  if (found == NULL) abort();
  memcpy(&next, &found, sizeof next);
  int status = next(stream);
  const char* chosen = getenv("VARNEL_FAULT_OUTPUT");
  if (stream == stdout && chosen != NULL && atol(chosen) == ++flushes) {
    errno = EIO;
    return EOF;
  }
  return status;
}

__attribute__((destructor)) static void write_log(void) {
  const char* path = getenv("VARNEL_FAULT_LOG");
  if (path == NULL) return;
  FILE* log = fdopen(open(path, O_WRONLY | O_CREAT | O_TRUNC, 0666), "w");
  if (log == NULL) abort();
  for (long i = 0; i < made && i < kCalls; ++i)
    fprintf(log, "%s %s %ld\n", calls[i].kind, calls[i].name, calls[i].bytes);
  if (fclose(log) != 0) abort();
}
