// Writes a synthetic progs.dat for the sample game directory: filler bytes
// standing for compiled game logic, the 42 slots holding stock texts, and
// more than 16 KB in all, as a real game-logic file is.
#include <cstdio>
#include <string>

#include "progs_builder.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample_progs PATH\n");
    return 2;
  }
  Progs progs = complete_progs(20000, 1500, 23, 7);
  for (std::size_t i = 0; i < progs.offsets.size(); ++i) {
    const SlotId& id = all_slots()[i];
    std::string stock = id.letter == 'l'   ? "dm" + std::to_string(id.index + 1)
                        : id.letter == 'm' ? "stock line " + std::to_string(id.index)
                                           : "2";
    lay_bytes(progs.bytes, progs.offsets[i], stock + '\0');
  }
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr ||
      std::fwrite(progs.bytes.data(), 1, progs.bytes.size(), out) != progs.bytes.size() ||
      std::fclose(out) != 0) {
    std::fprintf(stderr, "make_sample_progs: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
