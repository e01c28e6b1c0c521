// varnel: fills the text slots of progs.dat from userdefs.cfg. main is the
// run, step by step.
#include <cstdio>
#include <cstring>

#include "cli/io.h"
#include "cli/listing.h"
#include "core/fill.h"

namespace {

#define USAGE "Usage: varnel [--dry-run | --check [FILE] | --help | --version]"

constexpr const char* kHelp = USAGE
    "\n"
    "Fills the text slots of progs.dat from userdefs.cfg, both in the current\n"
    "directory: run it in the game server's game directory. Every statement of\n"
    "userdefs.cfg is checked before a byte is written; when anything is wrong,\n"
    "progs.dat is left as it was.\n"
    "\n"
    "  -n, --dry-run       show which slots a run would change, and write nothing\n"
    "  -t, --check [FILE]  check the settings of FILE (userdefs.cfg by default, -\n"
    "                      for standard input) alone, where no progs.dat is\n"
    "                      needed; nothing is written\n"
    "  -h, --help          show this help (also /?)\n"
    "      --version       show the version\n";

enum class Mode { kRun, kDryRun, kCheck, kHelp, kVersion };

// Run-wide state: fixed in size, zero before the run, never on the heap.
ProgramImage image;
ProgramImage loaded;  // for a dry run, progs.dat as read
unsigned char settings_file[kLoadBound];
SettingsText settings;
SlotTable table;
Statements statements;  // of a check

bool asks_for_check(const char* argument) {
  return std::strcmp(argument, "-t") == 0 || std::strcmp(argument, "--check") == 0;
}

// No command line but the plain one or a known option can run: an unknown
// argument (a path to another progs.dat, say) ends the program before anything
// is opened. The one argument after --check is its file, whatever it looks like.
Error read_command(int argc, char** argv, Mode& mode, const char*& checked) {
  mode = Mode::kRun;
  if (argc >= 2 && argc <= 3 && asks_for_check(argv[1])) {
    mode = Mode::kCheck;
    checked = argc == 3 ? argv[2] : kSettingsFile;
    return {};
  }
  if (argc > 2) return make_error("Too many arguments\n" USAGE);
  if (argc < 2) return {};
  const char* argument = argv[1];
  if (asks_for_help(argument))
    mode = Mode::kHelp;
  else if (asks_for_version(argument))
    mode = Mode::kVersion;
  else if (std::strcmp(argument, "-n") == 0 || std::strcmp(argument, "--dry-run") == 0)
    mode = Mode::kDryRun;
  else
    return make_error("Unknown argument %s\n" USAGE, argument);
  return {};
}

// A check: the settings file read as a run reads it, but opened for reading
// only ("rb"), so that a write-protected file is checked too, or standard
// input for "-"; checked without progs.dat, which is never opened. Beside its
// outcome it warns of what a run will do quietly that an operator would not
// expect; `name` tells the file in every message.
Error check_file(const char* path, const char* name) {
  std::size_t count;
  if (std::strcmp(path, "-") == 0) {
    if (Error error = load_standard_input(settings_file, count)) return error;
  } else {
    std::FILE* stream;
    if (Error error = open_file(path, "rb", stream)) return error;
    if (Error error = load_and_close(stream, path, settings_file, count)) return error;
  }
  if (count >= kLoadBound) warn("%s is longer than 16383 bytes; the rest is not read", name);
  std::size_t seen = load_settings(settings, settings_file, count);
  if (Error error = check_settings(settings, image, table, &statements)) return error;

  if (std::memchr(settings.bytes, '\r', seen) != nullptr &&
      std::memchr(settings.bytes, '\n', seen) == nullptr)
    warn("%s has no line feeds, only carriage returns: a comment runs to the end of the file",
         name);
  if (statements.count == 0) warn("%s sets no variable; a run gives every slot its default", name);
  bool set[kSlotCount] = {};
  for (std::size_t i = 0; i < statements.count; ++i) {
    const Statements::Statement& statement = statements.list[i];
    if (set[statement.slot])
      warn("%s sets %s again at line %d", name, kVariables[statement.slot].name, statement.line);
    set[statement.slot] = true;
  }
  return {};
}

// The dry run's report in place of the write: every slot whose value the run
// changes, its value now and after, and how many there are.
void report_changes() {
  std::size_t changes = 0;
  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
    const Slot& where = table.slots[slot];
    if (!value_differs(loaded, image, where)) continue;
    print_slot_head(kVariables[slot].name, where);
    print_value(loaded, where);
    std::fputs(" -> ", stdout);
    print_value(image, where);
    std::putchar('\n');
    ++changes;
  }
  if (changes == 0)
    std::fputs("No slot would change; nothing written.\n", stdout);
  else
    std::printf("%zu slot%s would change; nothing written.\n", changes, changes == 1 ? "" : "s");
}

}  // namespace

int main(int argc, char** argv) {
  if (!guard_surroundings()) fail(make_error("Cannot open %s", "/dev/null"));
  Mode mode;
  const char* checked = nullptr;
  if (Error error = read_command(argc, argv, mode, checked)) fail(error);
  if (mode == Mode::kHelp || mode == Mode::kVersion) {
    std::fputs(mode == Mode::kHelp ? kHelp : "varnel " VARNEL_VERSION "\n", stdout);
    if (Error error = flush_output()) fail(error);
    return 0;
  }

  if (mode == Mode::kCheck) {
    const char* name = std::strcmp(checked, "-") == 0 ? kStandardInput : checked;
    if (Error error = check_file(checked, name)) fail(error);
    std::printf("%s: OK\n", name);
    if (Error error = flush_output()) fail(error);
    return 0;
  }

  std::fputs("*** Running varnel ***\n", stdout);
  std::FILE* progs;
  if (Error error = open_file(kProgramFile, "r+b", progs)) fail(error);
  std::printf("Reading %s...\n", kProgramFile);
  if (Error error = load_bounded(progs, kProgramFile, image.bytes, image.count)) fail(error);
  locate_slots(image, table);
  if (!slots_complete(table)) fail(missing_slot_error());

  std::FILE* user;
  std::size_t user_count;
  if (Error error = open_file(kSettingsFile, "r+b", user)) fail(error);
  std::printf("Reading %s...\n", kSettingsFile);
  if (Error error = load_and_close(user, kSettingsFile, settings_file, user_count)) fail(error);
  load_settings(settings, settings_file, user_count);

  if (mode == Mode::kDryRun) loaded = image;
  if (Error error = fill_slots(settings, table, image)) fail(error);

  if (mode == Mode::kDryRun) {
    // Opened for update as a run opens it, and closed without a byte written:
    // progs.dat keeps its bytes and its modification time.
    std::fclose(progs);
    report_changes();
    if (Error error = flush_output()) fail(error);
    return 0;
  }
  std::fputs("Writing progs.dat...\n", stdout);
  // Output that cannot be written ends the run before the write, not after.
  if (Error error = flush_output()) fail(error);
  if (Error error = write_back(progs, image)) fail(error);
  std::fputs("Done.\n", stdout);
  if (Error error = flush_output()) fail(error);
  return 0;
}
