// What a run stores in the slots of a builder's image, as the tests predict
// it from the documented slot list: texts written into slots in order, from
// the documented defaults on.
#pragma once

#include <string>
#include <vector>

#include "progs_builder.h"

/// One text stored in a slot: its bytes, then a zero.
struct Write {
  std::string variable;
  std::string value;
};

/// The documented defaults, as every run stores them first.
inline std::vector<Write> defaults() {
  std::vector<Write> writes;
  for (const DocumentedSlot& slot : kDocumentedSlots)
    writes.push_back({slot.variable, slot.default_value});
  return writes;
}

/// The builder's bytes with the writes applied in order.
inline Bytes stored(const Progs& progs, const std::vector<Write>& writes) {
  Bytes bytes = progs.bytes;
  for (const Write& write : writes)
    lay_bytes(bytes, progs.offset_of(write.variable), write.value + '\0');
  return bytes;
}
