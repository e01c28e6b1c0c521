// Preloaded, in a coverage build, into the programs that the tests run under
// a file-size limit or an open-files limit. gcov's run-time library adds a
// run's counts to the .gcda files as the program exits, in the program's own
// process, and both limits hold for it too: a file-size limit set for the
// program's write of progs.dat and of its output would cut the .gcda files
// short ("libgcov profiling error: ... Error writing"), and an open-files
// limit that leaves the program no descriptor would keep them from opening.
// So the limits hold for everything the program does, and are lifted only as
// the first .gcda file is opened: by then the program has returned or exited,
// and what its streams still buffer is written first, under the limits, as
// the C library would write it at the exit.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

static void lift(int resource) {
  struct rlimit limit;
  if (getrlimit(resource, &limit) == 0) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(resource, &limit);
  }
}

static int opened(const char* function, const char* path, int flags, va_list args) {
  mode_t mode = (flags & O_CREAT) ? (mode_t)va_arg(args, int) : 0;
  size_t length = strlen(path);
  if (length > 5 && strcmp(path + length - 5, ".gcda") == 0) {
    fflush(NULL);
    lift(RLIMIT_FSIZE);
    lift(RLIMIT_NOFILE);
  }
  int (*next)(const char*, int, ...);
  void* found = dlsym(RTLD_NEXT, function);
  if (found == NULL) abort();
  memcpy(&next, &found, sizeof next);
  return next(path, flags, mode);
}

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  int fd = opened("open", path, flags, args);
  va_end(args);
  return fd;
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  int fd = opened("open64", path, flags, args);
  va_end(args);
  return fd;
}
