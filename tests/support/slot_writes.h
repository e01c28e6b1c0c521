// What a run stores in the slots of a builder's image, as the tests predict it:
// texts written into slots in order, from the defaults on.
#pragma once

#include <string>
#include <vector>

#include "progs_builder.h"

/// One text stored in a slot: its bytes, then a zero.
struct Write {
  std::size_t slot;
  std::string value;
};

/// The defaults, as every run stores them first.
inline std::vector<Write> defaults() {
  std::vector<Write> writes;
  for (std::size_t slot = 0; slot < kSlotCount; ++slot)
    writes.push_back({slot, kSlots[slot].preset});
  return writes;
}

/// The builder's bytes with the writes applied in order.
inline Bytes stored(const Progs& progs, const std::vector<Write>& writes) {
  Bytes bytes = progs.bytes;
  for (const Write& write : writes) lay_bytes(bytes, progs.offsets[write.slot], write.value + '\0');
  return bytes;
}

/// "" when equal, else the first offset that differs.
inline std::string first_difference(const Bytes& got, const Bytes& want) {
  if (got.size() != want.size())
    return "length " + std::to_string(got.size()) + " instead of " + std::to_string(want.size());
  for (std::size_t i = 0; i < want.size(); ++i)
    if (got[i] != want[i])
      return "offset " + std::to_string(i) + ": " + std::to_string(got[i]) + " instead of " +
             std::to_string(want[i]);
  return "";
}
