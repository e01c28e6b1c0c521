// Preloaded, in a coverage build, into the programs that the tests run under
// a file-size limit. gcov's run-time library adds a run's counts to the .gcda
// files as the program exits, in the program's own process, and the limit
// cuts every write that reaches past its offset, however long the file
// already is: set for the program's write of progs.dat and of its output, it
// would cut the .gcda files short too ("libgcov profiling error: ... Error
// writing"). So the limit holds for every write of the program, and is lifted
// only as the first .gcda file is opened: by then the program has returned or
// exited, and what its streams still buffer is written first, under the
// limit, as the C library would write it at the exit.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

FILE* fdopen(int fd, const char* mode) {
  char link[64], path[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t length = readlink(link, path, sizeof path);
  if (length > 5 && memcmp(path + length - 5, ".gcda", 5) == 0) {
    fflush(NULL);
    struct rlimit limit;
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0) {
      limit.rlim_cur = limit.rlim_max;
      setrlimit(RLIMIT_FSIZE, &limit);
    }
  }
  FILE* (*next)(int, const char*);
  void* found = dlsym(RTLD_NEXT, "fdopen");
  if (found == NULL) abort();
  memcpy(&next, &found, sizeof next);
  return next(fd, mode);
}
