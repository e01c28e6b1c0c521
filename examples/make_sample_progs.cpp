// Writes a synthetic progs.dat for the sample game directory: filler bytes
// standing for compiled game logic, the 42 slots holding stock texts, and
// more than 16 KB in all, as a real game-logic file is.
#include <cstdio>

#include "progs_builder.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample_progs PATH\n");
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
  return 0;
}
