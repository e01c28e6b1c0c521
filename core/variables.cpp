// Finding a slot by its marker and a variable by its name: plain loops over
// the list of variables.
#include "core/variables.h"

namespace {

// How many bytes at the start of `text` equal those of `name`; a zero byte
// in the text never matches, and no byte behind the first that differs is
// read.
std::size_t matching(const unsigned char* text, const char* name) {
  std::size_t i = 0;
  while (name[i] != 0 && static_cast<unsigned char>(name[i]) == text[i]) ++i;
  return i;
}

// The name's part in front of its first digit: "USER_MAP" of "USER_MAP3".
std::size_t stem_length(const char* name) {
  std::size_t i = 0;
  while (name[i] != 0 && (name[i] < '0' || name[i] > '9')) ++i;
  return i;
}

}  // namespace

std::size_t slot_named_by(const unsigned char* tag) {
  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
    const char* marker = kVariables[slot].marker;
    if (static_cast<unsigned char>(marker[0]) == tag[-1] && marker[matching(tag - 1, marker)] == 0)
      return slot;
  }
  return kNoSlot;
}

VariableName variable_at(const unsigned char* text) {
  VariableName found{kNoSlot, 0, nullptr};
  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
    const char* name = kVariables[slot].name;
    std::size_t length = matching(text, name), stem = stem_length(name);
    if (name[length] == 0) return {slot, length, name};
    if (length >= stem && name[stem] != 0) found = {kNoSlot, stem, name};
  }
  return found;
}
