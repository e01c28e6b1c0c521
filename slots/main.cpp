// varnel-slots: lists the 42 text slots of a progs.dat, in slot-table order,
// with the userdefs.cfg variable that fills each one. It only ever reads.
#include <cstdio>
#include <optional>

#include "driver/fail.h"
#include "driver/load.h"
#include "driver/options.h"
#include "image/image.h"

namespace {

#define USAGE "Usage: varnel-slots [FILE | --help | --version]\n"

constexpr const char* kHelp = USAGE
    "Lists the 42 text slots of FILE, or of progs.dat in the current directory:\n"
    "for each, the userdefs.cfg variable that fills it, its offset, its capacity\n"
    "and its value. The file is only read.\n"
    "\n"
    "  -h, --help     show this help (also /?)\n"
    "      --version  show the version\n";

// Fixed in size and never on the heap, like the tool's own state.
ProgramImage image;
SlotTable table;

// The value between double quotes, written as userdefs.cfg writes it (\" and \\),
// with \n for a line feed and \xNN for every other byte that is not printable ASCII.
void print_value(const Slot& slot) {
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

void print_slot(const char* variable, const std::optional<Slot>& slot) {
  if (!slot) {
    std::printf("%-19s missing\n", variable);
    return;
  }
  std::printf("%-19s %5u %2u  ", variable, static_cast<unsigned>(slot->offset),
              static_cast<unsigned>(slot->capacity));
  print_value(*slot);
  std::putchar('\n');
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) fail("Too many arguments\n" USAGE);
  if (argc == 2 && asks_for_help(argv[1])) {
    print_text(kHelp);
    return 0;
  }
  if (argc == 2 && asks_for_version(argv[1])) {
    print_text("varnel-slots " VARNEL_VERSION "\n");
    return 0;
  }
  const char* path = argc == 2 ? argv[1] : kProgramFile;

  // "rb": the file is never opened for writing, so it cannot change.
  std::FILE* stream = std::fopen(path, "rb");
  if (stream == nullptr) fail("Cannot open %s\n", path);
  image.count = read_bounded(stream, path, image.bytes);
  std::fclose(stream);
  locate_slots(image, table);

  print_slot("MAX_SUICIDES", table.suicides);
  print_slot("NUM_USER_MOTD_LINES", table.motd_lines);
  char variable[] = "USER_MAP0";
  for (std::size_t d = 0; d < kMapCount; ++d) {
    variable[8] = static_cast<char>('0' + d);
    print_slot(variable, table.maps[d]);
  }
  char message[] = "USER_MOTD1_1";
  for (int row = 1; row <= kMotdRows; ++row)
    for (int variant = 1; variant <= kMotdVariants; ++variant) {
      message[9] = static_cast<char>('0' + row);
      message[11] = static_cast<char>('0' + variant);
      print_slot(message, table.motd[row - 1][variant - 1]);
    }

  check_output();
  if (!slots_complete(table)) fail("%s", kVersionMessage);
  return 0;
}
