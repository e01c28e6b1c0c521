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
ParseNotes notes;  // of a check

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

// What a run does quietly that an operator would not expect, as the parse
// noted it: each place in text order (for a statement, a variable it sets
// again, a zero byte in its value, a message line the line count leaves out;
// a comment that hides text behind a carriage return), settings behind the
// zero byte where the parse ended, and a text that sets nothing.
void warn_of_quiet_losses(const char* name, std::size_t seen) {
  bool set[kSlotCount] = {};
  for (std::size_t i = 0; i < notes.count; ++i) {
    const ParseNotes::Place& place = notes.places[i];
    if (place.slot == kNoSlot) {
      warn(
          "%s has a comment at line %d that runs on past a carriage return; what follows it "
          "up to the next line feed is not read",
          name, place.line);
      continue;
    }
    const char* variable = kVariables[place.slot].name;
    if (set[place.slot]) warn("%s sets %s again at line %d", name, variable, place.line);
    set[place.slot] = true;
    if (place.zero)
      warn(
          "%s sets %s at line %d to a value with a zero byte; the server reads only what comes "
          "before it",
          name, variable, place.line);
    // The count is "0" to "5" here: any other has failed the check.
    if (place.text && motd_row(place.slot) > notes.line_count - '0')
      warn("%s sets %s at line %d, but NUM_USER_MOTD_LINES is \"%c\": a run leaves that line out",
           name, variable, place.line, notes.line_count);
  }
  if (text_behind(settings, notes.end + 1, seen))
    warn("%s has a zero byte at line %d; nothing behind it is read", name, notes.end_line);
  if (notes.statements == 0) warn("%s sets no variable; a run gives every slot its default", name);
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
  if (Error error = check_settings(settings, image, table, &notes)) return error;
  warn_of_quiet_losses(name, seen);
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
  if (Error error = check_slots(table)) fail(error);

  std::FILE* user;
  std::size_t user_count;
  // For update, though only read: a userdefs.cfg that cannot be written ends
  // the run, as it always has, so that scripts that rely on it keep working.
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
