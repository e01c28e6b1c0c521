// Printing slots and their values.
#include "cli/listing.h"

#include <cstdio>

void print_slot_head(const char* variable, const Slot& slot) {
  std::printf("%-19s %5u %2u  ", variable, static_cast<unsigned>(slot.offset),
              static_cast<unsigned>(slot.capacity));
}

void print_value(const ProgramImage& image, const Slot& slot) {
  std::size_t length = slot_length(image, slot);
  std::putchar('"');
  for (std::size_t i = 0; i < length; ++i) {
    unsigned char byte = slot_byte(image, slot, i);
    if (byte == '"' || byte == '\\')
      std::printf("\\%c", byte);
    else if (byte == '\n')
      std::fputs("\\n", stdout);
    else if (byte >= 0x20 && byte <= 0x7E)
      std::putchar(byte);
    else
      std::printf("\\x%02X", static_cast<unsigned>(byte));
  }
  std::putchar('"');
  // A full slot without its zero: the text runs on into the marker.
  if (slot_byte(image, slot, length) != 0) std::fputs(" unterminated", stdout);
}

namespace {

// The bytes the game reads from the slot: up to its first zero, or all of its
// capacity + 1 bytes when none of them is zero.
std::size_t read_length(const ProgramImage& image, const Slot& slot) {
  std::size_t length = slot_length(image, slot);
  return slot_byte(image, slot, length) == 0 ? length : length + 1;
}

}  // namespace

bool value_differs(const ProgramImage& before, const ProgramImage& after, const Slot& slot) {
  std::size_t length = read_length(before, slot);
  if (length != read_length(after, slot)) return true;
  for (std::size_t i = 0; i < length; ++i)
    if (slot_byte(before, slot, i) != slot_byte(after, slot, i)) return true;
  return false;
}

void print_messages(const ProgramImage& image, const SlotTable& table) {
  (void)image;
  (void)table;
}
