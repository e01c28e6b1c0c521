// The arguments that ask about a program rather than run it.
#include "driver/options.h"

#include <cstdio>
#include <cstring>

#include "driver/fail.h"

bool asks_for_help(const char* argument) {
  return std::strcmp(argument, "-h") == 0 || std::strcmp(argument, "--help") == 0 ||
         std::strcmp(argument, "/?") == 0;
}

bool asks_for_version(const char* argument) { return std::strcmp(argument, "--version") == 0; }

void check_output() {
  // Output is buffered, so a failed write may show only at this flush; ferror also catches one
  // from an earlier print, as the stream's error flag stays set.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) fail("Cannot write standard output\n");
}

void print_text(const char* text) {
  std::fputs(text, stdout);
  check_output();
}
