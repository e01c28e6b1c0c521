// Printing slots and their values.
#include "driver/listing.h"

#include <cstdio>

void print_slot_head(const char* variable, const Slot& slot) {
  // The name column is 19 wide, the length of NUM_USER_MOTD_LINES, the longest name listed, so the
  // numbers behind it line up.
  std::printf("%-19s %5u %2u  ", variable, static_cast<unsigned>(slot.offset),
              static_cast<unsigned>(slot.capacity));
}

void print_value(const ProgramImage& image, const Slot& slot) {
  std::size_t length = slot_length(image, slot);
  std::putchar('"');
  for (std::size_t i = 0; i < length; ++i) {
    unsigned char byte = slot_byte(image, slot, i);
    // Both characters lie inside the printable range tested below, so they must be caught first or
    // they would print without their backslash. A tab ends up in the last branch as \x09.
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

bool value_differs(const ProgramImage& before, const ProgramImage& after, const Slot& slot) {
  std::size_t length = slot_length(before, slot);
  // Past this line the lengths are equal, so one bound serves both images in the loop.
  if (length != slot_length(after, slot)) return true;
  for (std::size_t i = 0; i < length; ++i)
    if (slot_byte(before, slot, i) != slot_byte(after, slot, i)) return true;
  return false;
}
