// Fuzz target: the whole in-memory run over any progs.dat and userdefs.cfg.
// An input is split as follows: its first two bytes give the length L of
// progs.dat (little-endian), the next L bytes (fewer when the input is
// shorter) are progs.dat, and everything behind them is userdefs.cfg.
#include <cstddef>
#include <cstdint>

#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::size_t length = data[0] | static_cast<std::size_t>(data[1]) << 8;
  if (length > size - 2) length = size - 2;
  load_program(data + 2, length);
  run_and_check(data + 2 + length, size - 2 - length);
  return 0;
}
