// Writes a synthetic progs.dat for the sample game directory: filler bytes
// standing for compiled game logic, the 42 slots holding stock texts, and
// more than 16 KB in all, as a real game-logic file is.
#include <cstdio>
#include <cstring>

#include "progs_builder.h"

namespace {

constexpr const char* kUsage = "usage: make_sample_progs PATH\n";

constexpr const char* kHelp =
    "Writes the sample progs.dat (filler bytes around the 42 slots, which hold\n"
    "stock texts) to PATH, in place of any file there. A PATH that begins with -\n"
    "is written as ./NAME.\n"
    "\n"
    "  -h, --help  show this help\n";

bool asks_for_help(const char* argument) {
  return std::strcmp(argument, "-h") == 0 || std::strcmp(argument, "--help") == 0;
}

// The status once what was printed has reached standard output, or failed to.
int finish_output() {
  if (std::fflush(stdout) == 0) return 0;
  std::fputs("make_sample_progs: cannot write standard output\n", stderr);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && asks_for_help(argv[1])) {
    std::fputs(kUsage, stdout);
    std::fputs(kHelp, stdout);
    return finish_output();
  }
  // An option it does not know is refused, not written as a file of that name.
  if (argc == 2 && argv[1][0] == '-') {
    std::fprintf(stderr, "make_sample_progs: unknown option %s\n%s", argv[1], kUsage);
    return 2;
  }
  if (argc != 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  Progs progs = sample_progs();
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr ||
      std::fwrite(progs.bytes.data(), 1, progs.bytes.size(), out) != progs.bytes.size() ||
      std::fclose(out) != 0) {
    std::fprintf(stderr, "make_sample_progs: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("make_sample_progs: wrote a sample progs.dat of %zu bytes to %s\n",
              progs.bytes.size(), argv[1]);
  return finish_output();
}
