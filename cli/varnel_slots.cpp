// varnel-slots: lists the 42 text slots of a progs.dat, in the order of the variables,
// with the userdefs.cfg variable that fills each one. It only ever reads.
#include <cstdio>

#include "cli/io.h"
#include "cli/listing.h"
#include "core/image.h"

namespace {

#define USAGE "Usage: varnel-slots [FILE | --help | --version]"

constexpr const char* kHelp = USAGE
    "\n"
    "Lists the 42 text slots of FILE, or of progs.dat in the current directory:\n"
    "for each, the userdefs.cfg variable that fills it, its offset, its capacity\n"
    "and its value. The file is only read.\n"
    "\n"
    "  -h, --help     show this help (also /?)\n"
    "      --version  show the version\n";

// Fixed in size and never on the heap, like the tool's own state.
ProgramImage image;
SlotTable table;

}  // namespace

int main(int argc, char** argv) {
  if (!guard_surroundings()) fail(make_error("Cannot open %s", "/dev/null"));
  if (argc > 2) fail(make_error("Too many arguments\n" USAGE));
  if (argc == 2 && (asks_for_help(argv[1]) || asks_for_version(argv[1]))) {
    std::fputs(asks_for_help(argv[1]) ? kHelp : "varnel-slots " VARNEL_VERSION "\n", stdout);
    if (Error error = flush_output()) fail(error);
    return 0;
  }
  const char* path = argc == 2 ? argv[1] : kProgramFile;

  std::FILE* stream;
  if (Error error = open_file(path, "rb", stream)) fail(error);
  if (Error error = load_and_close(stream, path, image.bytes, image.count)) fail(error);
  locate_slots(image, table);

  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
    const Slot& where = table.slots[slot];
    if (where.offset == kAbsent) {
      std::printf("%-19s missing\n", kVariables[slot].name);
      continue;
    }
    print_slot_head(kVariables[slot].name, where);
    print_value(image, where);
    std::putchar('\n');
  }
  if (Error error = flush_output()) fail(error);
  if (!slots_complete(table)) fail(missing_slot_error());
  return 0;
}
