// Finding a slot by its marker and a variable by its name: plain loops over
// the list of variables.
#include "core/variables.h"

namespace {

// The letters that begin a marker; a "tag" behind any other byte names no slot.
constexpr char kMarkerLetters[] = "snlm";

constexpr bool is_marker_letter(unsigned char byte) {
  for (const char* letter = kMarkerLetters; *letter != 0; ++letter)
    if (static_cast<unsigned char>(*letter) == byte) return true;
  return false;
}

// Every marker is one of those letters, "tag" and the slot's digits.
static_assert([] {
  for (const Variable& variable : kVariables) {
    const char* marker = variable.marker;
    if (!is_marker_letter(static_cast<unsigned char>(marker[0])) || marker[1] != 't' ||
        marker[2] != 'a' || marker[3] != 'g')
      return false;
  }
  return true;
}());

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
  // The names hold capitals, '_' and digits: none is below '0'.
  while (name[i] != 0 && (name[i] < '0' || name[i] > '9')) ++i;  // GCOVR_EXCL_BR_LINE
  return i;
}

}  // namespace

std::size_t slot_named_by(const unsigned char* tag) {
  if (!is_marker_letter(tag[-1])) return kNoSlot;
  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
    const char* marker = kVariables[slot].marker;
    // The "tag" is there: the letter in front of it and the digits behind it decide.
    if (static_cast<unsigned char>(marker[0]) == tag[-1] &&
        marker[4 + matching(tag + 3, marker + 4)] == 0)
      return slot;
  }
  return kNoSlot;
}

std::size_t marker_in(const unsigned char* value, std::size_t length) {
  // A marker's letter, "tag" and digits must all lie inside the value; the
  // lookup reads no byte behind the first that differs, and the value ends in
  // a byte that no marker holds (its zero, or the line feed a row gets).
  for (std::size_t q = 1; q + 3 <= length; ++q)
    if (value[q] == 't' && value[q + 1] == 'a' && value[q + 2] == 'g' &&
        slot_named_by(value + q) != kNoSlot)
      return q - 1;
  return length;
}

VariableName variable_at(const unsigned char* text) {
  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
    const char* name = kVariables[slot].name;
    std::size_t length = matching(text, name);
    if (name[length] == 0) return {slot, length, name};
  }
  // No name whole: one whose stem the text begins names "Bad USER_MAP def".
  for (const Variable& variable : kVariables) {
    std::size_t stem = stem_length(variable.name);
    if (variable.name[stem] != 0 && matching(text, variable.name) >= stem)
      return {kNoSlot, stem, variable.name};
  }
  return {kNoSlot, 0, nullptr};
}
