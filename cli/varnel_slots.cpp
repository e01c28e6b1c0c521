// varnel-slots: lists the 42 text slots of a progs.dat, in the order of the
// variables, with the userdefs.cfg variable that fills each one, gives back
// the settings a run left in them, or shows the messages they hold. It only
// ever reads.
#include <cstdio>
#include <cstring>

#include "cli/io.h"
#include "cli/listing.h"
#include "core/image.h"
#include "core/settings.h"
#include "core/settings_back.h"

namespace {

#define USAGE \
  "Usage: varnel-slots [FILE | --settings [FILE] | --messages [FILE] | --help | --version]"

constexpr const char* kHelp = USAGE
    "\n"
    "Lists the 42 text slots of FILE, or of progs.dat in the current directory:\n"
    "for each, the userdefs.cfg variable that fills it, its offset, its capacity\n"
    "and its value. The file is only read.\n"
    "\n"
    "  -s, --settings [FILE]  print instead the settings FILE (or progs.dat) was\n"
    "                         patched with, as a userdefs.cfg whose run on it\n"
    "                         keeps every slot's value\n"
    "  -m, --messages [FILE]  print instead the six messages that FILE (or\n"
    "                         progs.dat) holds, as players get them\n"
    "  -h, --help             show this help (also /?)\n"
    "      --version          show the version\n"
    "\n"
    "A FILE whose name begins with - is named as ./NAME (./-x for -x); - alone is\n"
    "the file of that name.\n";

// Fixed in size and never on the heap, like the tool's own state.
ProgramImage image;
SlotTable table;
SettingsBack settings;

bool asks_for_settings(const char* argument) {
  return std::strcmp(argument, "-s") == 0 || std::strcmp(argument, "--settings") == 0;
}

bool asks_for_messages(const char* argument) {
  return std::strcmp(argument, "-m") == 0 || std::strcmp(argument, "--messages") == 0;
}

// The settings read back, behind a comment that names the file: each line
// feed of its name shown as "?", so that the comment stays one line.
void print_settings(const char* path) {
  std::fputs("// settings read from ", stdout);
  for (const char* c = path; *c != 0; ++c) std::putchar(*c == '\n' ? '?' : *c);
  std::fputs(" by varnel-slots\n", stdout);
  std::fwrite(settings.text, 1, settings.length, stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (Error error = guard_surroundings()) fail(error);
  // The one argument after --settings or --messages is its file, whatever it
  // looks like.
  const bool back = argc >= 2 && asks_for_settings(argv[1]);
  const bool messages = argc >= 2 && asks_for_messages(argv[1]);
  const bool option_file = back || messages;
  if (argc > (option_file ? 3 : 2)) fail(make_error("Too many arguments\n" USAGE));
  if (argc == 2 && (asks_for_help(argv[1]) || asks_for_version(argv[1]))) {
    std::fputs(asks_for_help(argv[1]) ? kHelp : "varnel-slots " VARNEL_VERSION "\n", stdout);
    if (Error error = flush_output()) fail(error);
    return 0;
  }
  // An option it does not know (varnel's --check, say) is refused before
  // anything is opened, not taken for a file's name; "-" alone is a file's
  // name, and a file whose name begins with "-" is given as ./NAME.
  if (argc == 2 && !option_file && argv[1][0] == '-' && argv[1][1] != 0)
    fail(make_error("Unknown argument %s\n" USAGE, argv[1]));
  const char* path = argc == (option_file ? 3 : 2) ? argv[argc - 1] : kProgramFile;

  std::FILE* stream;
  if (Error error = open_file(path, "rb", stream, path)) fail(error);
  if (Error error = load_and_close(stream, path, image.bytes, image.count)) fail(error);
  locate_slots(image, table);

  // Only read, so slots that overlap still show what each of them holds.
  if (messages) {
    if (!slots_complete(table)) fail(missing_slot_error());
    print_messages(image, table, output_takes_highlights());
    if (Error error = flush_output()) fail(error);
    return 0;
  }

  if (back) {
    if (Error error = check_slots(table, path)) fail(error);
    if (Error error = write_settings(image, table, path, settings)) fail(error, path);
    print_settings(path);
    if (Error error = flush_output()) fail(error);
    return 0;
  }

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
