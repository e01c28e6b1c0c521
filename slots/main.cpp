// varnel-slots: lists the 42 text slots of a progs.dat, in slot-table order,
// with the userdefs.cfg variable that fills each one. It only ever reads.
#include <cstdio>
#include <optional>

#include "driver/fail.h"
#include "driver/listing.h"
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

void print_slot(const char* variable, const std::optional<Slot>& slot) {
  if (!slot) {
    std::printf("%-19s missing\n", variable);
    return;
  }
  print_slot_head(variable, *slot);
  print_value(image, *slot);
  std::putchar('\n');
}

}  // namespace

int main(int argc, char** argv) {
  if (!guard_standard_streams()) fail("Cannot open %s\n", "/dev/null");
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
  std::FILE* stream = open_regular(path, "rb");
  if (stream == nullptr) fail("Cannot open %s\n", path);
  image.count = read_bounded(stream, path, image.bytes);
  std::fclose(stream);
  locate_slots(image, table);

  for_each_variable(table, print_slot);
  check_output();
  if (!slots_complete(table)) fail("%s", kVersionMessage);
  return 0;
}
