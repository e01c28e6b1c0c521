// Building synthetic progs.dat images.
#include "progs_builder.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

// Lays markers into a background at computed or given offsets and keeps those offsets with the
// bytes, so that later steps can find the slots again. Marker layout goes through lay_marker to
// lay_bytes, which grows the image when needed; complete_progs turns such growth into an error,
// while laid_progs lets it stand. Control bytes and stock texts are written over a finished
// layout, because they need its offsets.
std::size_t slot_of(const std::string& variable) {
  for (std::size_t slot = 0; slot < kSlotsDocumented; ++slot)
    if (variable == kDocumentedSlots[slot].variable) return slot;
  throw std::invalid_argument("no documented slot " + variable);
}

std::string motd_variable(int row, int variant) {
  return "USER_MOTD" + std::to_string(row) + "_" + std::to_string(variant);
}

std::string map_variable(int map) { return "USER_MAP" + std::to_string(map); }

namespace {

// The digit of the variable's name at `at`, or -1 when the name is not of
// the form `stem` and digits.
int digit_of(std::size_t slot, const char* stem, std::size_t at) {
  const std::string variable = kDocumentedSlots[slot].variable;
  // Searching back from position 0 can match only at the start, so NUM_USER_MOTD_LINES is refused
  // although it contains USER_MOTD.
  if (variable.rfind(stem, 0) != 0 || at >= variable.size()) return -1;
  return variable[at] - '0';
}

}  // namespace

// In USER_MOTD3_4 the row is character 9 and the variant character 11; the -1 of other names
// becomes 0.
int row_of(std::size_t slot) { return std::max(digit_of(slot, "USER_MOTD", 9), 0); }

int variant_of(std::size_t slot) { return std::max(digit_of(slot, "USER_MOTD", 11), 0); }

// Keeps the -1, since 0 is a real map.
int map_of(std::size_t slot) { return digit_of(slot, "USER_MAP", 8); }

Bytes filler(std::size_t size, unsigned seed) {
  Bytes bytes(size);
  unsigned state = seed * 2654435761u + 12345u;
  for (std::size_t i = 0; i < size; ++i) {
    state = state * 1103515245u + 12345u;
    unsigned char byte = static_cast<unsigned char>(state >> 16);
    // Every marker has a 't' as its second letter, so filler alone can never form one.
    bytes[i] = byte == 't' ? 'u' : byte;
  }
  return bytes;
}

void lay_bytes(Bytes& bytes, std::size_t offset, const std::string& text) {
  // Bytes gained by growing are zeros until written; an image already long enough keeps its size.
  if (bytes.size() < offset + text.size()) bytes.resize(offset + text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    bytes[offset + i] = static_cast<unsigned char>(text[i]);
}

void lay_marker(Bytes& bytes, std::size_t slot, std::size_t slot_offset) {
  // The extra 1 steps over the zero: a slot at 100 holding 15 has its marker at 116.
  lay_bytes(bytes, slot_offset + kDocumentedSlots[slot].holds + 1, kDocumentedSlots[slot].marker);
}

Progs complete_progs(std::size_t size, std::size_t first, std::size_t gap, unsigned seed) {
  Progs progs{filler(size, seed), {}};
  std::size_t offset = first;
  for (std::size_t slot = 0; slot < kSlotsDocumented; ++slot) {
    progs.offsets[slot] = offset;
    lay_marker(progs.bytes, slot, offset);
    // With the default layout the first slot is at 100, its marker at 102, and the next slot at
    // 100 + 1 + 1 + 4 + 5 = 111.
    offset += kDocumentedSlots[slot].holds + 1 + std::strlen(kDocumentedSlots[slot].marker) + gap;
  }
  // A marker past the end has made the image grow, so a larger size means the slots did not fit.
  // The gap behind the last marker need not fit.
  if (progs.bytes.size() > size) throw std::length_error("slots do not fit the image");
  return progs;
}

SlotOffsets spaced_offsets(std::size_t first, std::size_t step) {
  SlotOffsets offsets;
  for (std::size_t slot = 0; slot < kSlotsDocumented; ++slot) offsets[slot] = first + step * slot;
  return offsets;
}

SlotOffsets reversed_offsets(std::size_t first, std::size_t step) {
  SlotOffsets offsets;
  // With the defaults, slot 0 lands at 60 + 60 * 41 = 2520 and slot 41 at 60.
  for (std::size_t slot = 0; slot < kSlotsDocumented; ++slot)
    offsets[slot] = first + step * (kSlotsDocumented - 1 - slot);
  return offsets;
}

Progs laid_progs(Bytes background, const SlotOffsets& offsets, const std::vector<SlotMove>& moved,
                 const std::vector<std::string>& left_out) {
  Progs progs{std::move(background), offsets};
  std::array<bool, kSlotsDocumented> is_moved{}, is_left_out{};
  for (const SlotMove& move : moved) {
    // When a variable is moved twice, the later offset wins.
    progs.offsets[slot_of(move.variable)] = move.offset;
    is_moved[slot_of(move.variable)] = true;
  }
  for (const std::string& variable : left_out) is_left_out[slot_of(variable)] = true;
  for (bool last : {false, true})
    for (std::size_t slot = 0; slot < kSlotsDocumented; ++slot)
      if (!is_left_out[slot] && is_moved[slot] == last)
        lay_marker(progs.bytes, slot, progs.offsets[slot]);
  return progs;
}

Bytes without(Bytes bytes, const std::string& marker) {
  for (std::size_t i = 0; i + marker.size() <= bytes.size(); ++i)
    if (std::equal(marker.begin(), marker.end(), bytes.begin() + i)) bytes[i] = 'X';
  return bytes;
}

Progs control_progs(const std::string& control) {
  // The gap is as long as the control bytes, so they fill it exactly and leave the previous marker
  // whole.
  Progs progs = complete_progs(16384 + 100, 100, control.size(), 3);
  lay_bytes(progs.bytes, 0, control);
  for (std::size_t slot = 0; slot < kSlotsDocumented; ++slot) {
    std::size_t offset = progs.offsets[slot];
    lay_bytes(progs.bytes, offset - control.size(), control);
    if (kDocumentedSlots[slot].holds > 1)  // the slot's last bytes
      lay_bytes(progs.bytes, offset + kDocumentedSlots[slot].holds + 1 - control.size(), control);
  }
  lay_bytes(progs.bytes, 16384 + 10, control);
  return progs;
}

void lay_stock_texts(Progs& progs) {
  for (std::size_t slot = 0; slot < kSlotsDocumented; ++slot) {
    std::string stock = map_of(slot) >= 0  ? "dm" + std::to_string(map_of(slot) + 1)
                        : row_of(slot) > 0 ? "stock line " + std::to_string(row_of(slot))
                                           : "2";
    // The zero is appended as a character of the string, so lay_bytes counts and writes it too.
    lay_bytes(progs.bytes, progs.offsets[slot], stock + '\0');
  }
}

Progs sample_progs() {
  // With these numbers the last marker ends at 4075, well inside the image.
  Progs progs = complete_progs(20000, 1500, 23, 7);
  lay_stock_texts(progs);
  return progs;
}

std::string text_at(std::span<const unsigned char> bytes, std::size_t offset, std::size_t holds) {
  std::string text;
  // Reads up to one byte more than the slot holds, so a missing zero shows as a text that is too
  // long: "12" from a slot that holds 1.
  for (std::size_t i = offset; i <= offset + holds && i < bytes.size() && bytes[i] != 0; ++i)
    text += static_cast<char>(bytes[i]);
  return text;
}
