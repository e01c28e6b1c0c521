// Error reporting: every failure of a run ends here.
#include "driver/fail.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void fail(const char* format, ...) {
  // Progress lines already printed must come before the error when both
  // streams go to one file.
  std::fflush(stdout);
  std::fputs("Error: ", stderr);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::exit(1);
}
