// The arguments that ask about a program rather than run it.
#include "cli/options.h"

#include <cstring>

bool asks_for_help(const char* argument) {
  return std::strcmp(argument, "-h") == 0 || std::strcmp(argument, "--help") == 0 ||
         std::strcmp(argument, "/?") == 0;
}

bool asks_for_version(const char* argument) { return std::strcmp(argument, "--version") == 0; }
