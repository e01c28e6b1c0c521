// varnel: fills the text slots of progs.dat from userdefs.cfg. This file is
// the run sequence, step by step.
#include <cstdio>
#include <cstring>
#include <optional>

#include "driver/fail.h"
#include "driver/listing.h"
#include "driver/load.h"
#include "driver/options.h"
#include "driver/run.h"

namespace {

#define USAGE "Usage: varnel [--dry-run | --help | --version]\n"

constexpr const char* kHelp = USAGE
    "Fills the text slots of progs.dat from userdefs.cfg, both in the current\n"
    "directory: run it in the game server's game directory. Every statement of\n"
    "userdefs.cfg is checked before a byte is written; when anything is wrong,\n"
    "progs.dat is left as it was.\n"
    "\n"
    "  -n, --dry-run  show which slots a run would change, and write nothing\n"
    "  -h, --help     show this help (also /?)\n"
    "      --version  show the version\n";

// Run-wide state: fixed in size, zero before the run, never on the heap.
ProgramImage image;
SettingsText settings;
SlotTable table;
ProgramImage loaded;  // for a dry run, progs.dat as read

bool asks_for_dry_run(const char* argument) {
  return std::strcmp(argument, "-n") == 0 || std::strcmp(argument, "--dry-run") == 0;
}

// The dry run's report in place of the write: every slot whose value the run
// changes, its value now and after, and how many there are.
void report_changes() {
  std::size_t changes = 0;
  for_each_variable(table, [&](const char* variable, const std::optional<Slot>& slot) {
    if (!value_differs(loaded, image, *slot)) return;
    print_slot_head(variable, *slot);
    print_value(loaded, *slot);
    std::fputs(" -> ", stdout);
    print_value(image, *slot);
    std::putchar('\n');
    ++changes;
  });
  if (changes == 0)
    std::fputs("No slot would change; nothing written.\n", stdout);
  else
    std::printf("%zu slot%s would change; nothing written.\n", changes, changes == 1 ? "" : "s");
  check_output();
}

void load_settings(SettingsText& text) {
  Loaded user = load_bounded(kSettingsFile, text.bytes);
  std::fclose(user.stream);  // only read; nothing to lose on close
  terminate_settings(text, user.count);
}

}  // namespace

int main(int argc, char** argv) {
  if (!guard_standard_streams()) fail("Cannot open %s\n", "/dev/null");
  // An argument that asks about the tool opens nothing, and an unknown one
  // ends the run before the banner: no command line but the plain one or a
  // known option can rewrite a file.
  if (argc > 2) fail("Too many arguments\n" USAGE);
  bool dry_run = false;
  if (argc == 2) {
    if (asks_for_help(argv[1])) {
      print_text(kHelp);
      return 0;
    }
    if (asks_for_version(argv[1])) {
      print_text("varnel " VARNEL_VERSION "\n");
      return 0;
    }
    if (!asks_for_dry_run(argv[1])) fail("Unknown argument %s\n" USAGE, argv[1]);
    dry_run = true;
  }

  std::fputs("*** Running varnel ***\n", stdout);

  Loaded program = load_bounded(kProgramFile, image.bytes);
  image.stream = program.stream;
  image.count = program.count;

  if (dry_run) loaded = image;
  if (Error error = run_in_memory(image, table, settings, load_settings))
    fail(error.format, error.first, error.second);

  if (dry_run) {
    // progs.dat was opened for update as a run opens it, and is closed
    // without a byte written: it keeps its bytes and its modification time.
    std::fclose(image.stream);
    report_changes();
    return 0;
  }

  std::fputs("Writing progs.dat...\n", stdout);
  // Output that cannot be written ends the run before the write, not after.
  check_output();
  if (!write_back(image)) fail("Cannot write %s\n", kProgramFile);
  print_text("Done.\n");
  return 0;
}
