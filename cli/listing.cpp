// Printing slots and their values, and the messages the rows make.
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

namespace {

// A byte with bit 7 set whose lower seven bits are a printable character: the
// game shows that character highlighted.
bool is_highlighted(unsigned char byte) {
  const unsigned char low = byte & 0x7F;
  return byte >= 0x80 && low >= 0x20 && low <= 0x7E;
}

// One line of a message, behind "  | ": printable characters as they are
// ("\\" for a backslash), highlighted ones between the terminal's reverse
// video on and off when `highlight` holds, every other byte as \xNN.
void print_message_line(const unsigned char* line, std::size_t length, bool highlight) {
  std::fputs(length == 0 ? "  |" : "  | ", stdout);
  bool reversed = false;
  for (std::size_t i = 0; i < length; ++i) {
    const bool lit = highlight && is_highlighted(line[i]);
    if (lit != reversed) std::fputs(lit ? "\033[7m" : "\033[27m", stdout);
    reversed = lit;
    const unsigned char shown = lit ? line[i] & 0x7F : line[i];
    if (shown == '\\')
      std::fputs("\\\\", stdout);
    else if (shown >= 0x20 && shown <= 0x7E)
      std::putchar(shown);
    else
      std::printf("\\x%02X", static_cast<unsigned>(shown));
  }
  if (reversed) std::fputs("\033[27m", stdout);
  std::putchar('\n');
}

}  // namespace

void print_messages(const ProgramImage& image, const SlotTable& table, bool highlight) {
  for (int variant = 1; variant <= kMotdVariants; ++variant) {
    // The variant's rows, top to bottom, as the game reads each one.
    unsigned char text[kMotdRows * (kLargestCapacity + 1)];
    std::size_t length = 0;
    for (int row = 1; row <= kMotdRows; ++row) {
      const Slot& slot = table.slots[motd_index(row, variant)];
      const std::size_t row_length = read_length(image, slot);
      for (std::size_t i = 0; i < row_length; ++i) text[length++] = slot_byte(image, slot, i);
    }
    std::printf("Message %d:\n", variant);
    if (length == 0) std::fputs("  (no text)\n", stdout);
    // Each line feed ends a line; a last line without one is shown too.
    std::size_t start = 0;
    for (std::size_t i = 0; i < length; ++i) {
      if (text[i] != '\n') continue;
      print_message_line(text + start, i - start, highlight);
      start = i + 1;
    }
    if (start < length) print_message_line(text + start, length - start, highlight);
  }
}
