// varnel: fills the text slots of progs.dat from userdefs.cfg. main is the
// run, step by step.
#include <cstdio>
#include <cstring>

#include "cli/io.h"
#include "cli/listing.h"
#include "core/check.h"
#include "core/fill.h"

namespace {

#define USAGE                                                                                  \
  "Usage: varnel [--dry-run [--exit-code] | --check [FILE...] | --messages [FILE] | --help | " \
  "--version]"

constexpr const char* kHelp = USAGE
    "\n"
    "Fills the text slots of progs.dat from userdefs.cfg, both in the current\n"
    "directory: run it in the game server's game directory. Every statement of\n"
    "userdefs.cfg is checked before a byte is written; when anything is wrong,\n"
    "progs.dat is left as it was.\n"
    "\n"
    "  -n, --dry-run          show which slots a run would change, and write nothing\n"
    "      --exit-code        with --dry-run: exit with 2 when a slot would change,\n"
    "                         0 when none would\n"
    "  -t, --check [FILE...]  check the settings of each FILE (userdefs.cfg by\n"
    "                         default, - for standard input) alone, where no\n"
    "                         progs.dat is needed, and explain each error; nothing\n"
    "                         is written\n"
    "  -m, --messages [FILE]  check FILE as --check does and show the six messages\n"
    "                         a run with it would lay out\n"
    "  -h, --help             show this help (also /?)\n"
    "      --version          show the version\n";

enum class Mode { kRun, kDryRun, kCheck, kMessages, kHelp, kVersion };

// What the command line asks for: the mode, whether a dry run answers with
// its exit status, and the files a check or a look at the messages reads.
struct Command {
  Mode mode = Mode::kRun;
  bool exit_code = false;
  const char* const* files = nullptr;
  int file_count = 0;
};

// Run-wide state: fixed in size, zero before the run, never on the heap.
ProgramImage image;
ProgramImage loaded;  // for a dry run, progs.dat as read
unsigned char settings_file[kLoadBound];
SettingsText settings;
SlotTable table;
CheckImage check;  // of a check
Warnings warnings;

bool is(const char* argument, const char* short_form, const char* long_form) {
  return (short_form != nullptr && std::strcmp(argument, short_form) == 0) ||
         std::strcmp(argument, long_form) == 0;
}

// No command line but the plain one or a known option can run: an unknown
// argument (a path to another progs.dat, say) ends the program before anything
// is opened. Every argument after --check is a file, and the one after
// --messages, whatever it looks like.
Error read_command(int argc, char** argv, Command& command) {
  command = {};
  if (argc >= 2 && is(argv[1], "-t", "--check")) {
    command.mode = Mode::kCheck;
    command.files = argv + 2;
    command.file_count = argc - 2;
    return {};
  }
  if (argc >= 2 && argc <= 3 && is(argv[1], "-m", "--messages")) {
    command.mode = Mode::kMessages;
    command.files = argv + 2;
    command.file_count = argc - 2;
    return {};
  }
  if (argc == 3) {
    // --dry-run and --exit-code, once each, in either order.
    bool dry_first = is(argv[1], "-n", "--dry-run") && is(argv[2], nullptr, "--exit-code");
    bool dry_last = is(argv[1], nullptr, "--exit-code") && is(argv[2], "-n", "--dry-run");
    if (!dry_first && !dry_last) return make_error("Too many arguments\n" USAGE);
    command.mode = Mode::kDryRun;
    command.exit_code = true;
    return {};
  }
  if (argc > 3) return make_error("Too many arguments\n" USAGE);
  if (argc < 2) return {};
  const char* argument = argv[1];
  if (asks_for_help(argument))
    command.mode = Mode::kHelp;
  else if (asks_for_version(argument))
    command.mode = Mode::kVersion;
  else if (is(argument, "-n", "--dry-run"))
    command.mode = Mode::kDryRun;
  else
    return make_error("Unknown argument %s\n" USAGE, argument);
  return {};
}

// A check: the settings file read as a run reads it, but opened for reading
// only ("rb"), so that a write-protected file is checked too, or standard
// input for "-"; checked without progs.dat, which is never opened. Beside its
// outcome it prints the check's warnings; `name` tells the file in every
// message.
Error check_file(const char* path, const char* name) {
  std::size_t count;
  if (std::strcmp(path, "-") == 0) {
    if (Error error = load_standard_input(settings_file, count)) return error;
  } else {
    std::FILE* stream;
    if (Error error = open_file(path, "rb", stream, name)) return error;
    if (Error error = load_and_close(stream, name, settings_file, count)) return error;
  }
  load_settings(settings, settings_file, count);
  Error error = check_settings(settings, check, warnings);
  // The warnings come first: a text cut short is told also before an error.
  print_warnings(name, warnings);
  return error;
}

// Checks each file in turn, in the order given (userdefs.cfg when none is),
// and shows its messages or says it is OK; a file's error is printed with its
// explanation and the next file checked. Each file's lines reach the output
// before the next file is read. The exit status: 1 when any file failed.
int check_files(const Command& command) {
  const char* const default_files[] = {kSettingsFile};
  const char* const* files = command.file_count == 0 ? default_files : command.files;
  int count = command.file_count == 0 ? 1 : command.file_count;
  const bool highlight = command.mode == Mode::kMessages && output_takes_highlights();
  int status = 0;
  for (int i = 0; i < count; ++i) {
    const char* path = files[i];
    FileName name = file_name(std::strcmp(path, "-") == 0 ? kStandardInput : path);
    if (Error error = check_file(path, name.text)) {
      print_error(error, name.text);
      status = 1;
    } else if (command.mode == Mode::kMessages) {
      print_messages(check.image, check.table, highlight);
    } else {
      std::printf("%s: OK\n", name.text);
    }
    if (Error error = flush_output()) fail(error);
  }
  return status;
}

// The dry run's report in place of the write: every slot whose value the run
// changes, its value now and after, and how many there are, which it gives.
std::size_t report_changes() {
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
  return changes;
}

}  // namespace

int main(int argc, char** argv) {
  if (Error error = guard_surroundings()) fail(error);
  Command command;
  if (Error error = read_command(argc, argv, command)) fail(error);
  const Mode mode = command.mode;
  if (mode == Mode::kHelp || mode == Mode::kVersion) {
    std::fputs(mode == Mode::kHelp ? kHelp : "varnel " VARNEL_VERSION "\n", stdout);
    if (Error error = flush_output()) fail(error);
    return 0;
  }
  if (mode == Mode::kCheck || mode == Mode::kMessages) return check_files(command);

  std::fputs("*** Running varnel ***\n", stdout);
  std::FILE* progs;
  if (Error error = open_file(kProgramFile, "r+b", progs, kProgramFile)) fail(error);
  std::printf("Reading %s...\n", kProgramFile);
  if (Error error = load_bounded(progs, kProgramFile, image.bytes, image.count)) fail(error);
  locate_slots(image, table);
  if (Error error = check_slots(table, kProgramFile)) fail(error);

  std::FILE* user;
  std::size_t user_count;
  // For update, though only read: a userdefs.cfg that cannot be written ends
  // the run, as it always has, so that scripts that rely on it keep working.
  if (Error error = open_file(kSettingsFile, "r+b", user, kSettingsFile)) fail(error);
  std::printf("Reading %s...\n", kSettingsFile);
  if (Error error = load_and_close(user, kSettingsFile, settings_file, user_count)) fail(error);
  load_settings(settings, settings_file, user_count);

  if (mode == Mode::kDryRun) loaded = image;
  if (Error error = fill_slots(settings, table, image)) fail(error);

  if (mode == Mode::kDryRun) {
    // Opened for update as a run opens it, and closed without a byte written:
    // progs.dat keeps its bytes and its modification time.
    close_unwritten(progs);
    std::size_t changes = report_changes();
    if (Error error = flush_output()) fail(error);
    return command.exit_code && changes > 0 ? 2 : 0;
  }
  std::fputs("Writing progs.dat...\n", stdout);
  // Output that cannot be written ends the run before the write, not after.
  if (Error error = flush_output()) fail(error);
  if (Error error = write_back(progs, image)) fail(error);
  std::fputs("Done.\n", stdout);
  if (Error error = flush_output()) fail(error);
  return 0;
}
