// The game directory of a plain run that completes, for the tests that fail
// or limit what it does with its files: settings that set a value of each
// kind, and a progs.dat of any length holding every slot.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

#include "progs_builder.h"

inline const std::string kSettings =
    "MAX_SUICIDES = \"5\";\nUSER_MAP0 = \"dm4\";\nNUM_USER_MOTD_LINES = \"1\";\n"
    "USER_MOTD1_1 = \"Welcome\";\n";

/// A progs.dat of `size` bytes, at least 1700, whose first bytes are the
/// smallest complete image.
inline Bytes progs_of(std::size_t size) {
  Progs small = complete_progs(1700, 8, 1);
  Bytes bytes = filler(size, 5);
  std::copy(small.bytes.begin(), small.bytes.end(), bytes.begin());
  return bytes;
}
