// The command lines of both programs: help and the version print and open
// nothing, anything else unknown fails before the banner (a file of
// varnel-slots whose name begins with "-" is given as ./NAME), and no such
// command line can change a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "fault_library.h"
#include "game_dir.h"
#include "progs_builder.h"
#include "run_tool.h"
#include "tool_messages.h"

namespace {

struct Program {
  const char* variable;  // the environment variable naming its binary
  const char* name;
  std::string usage;
};
const Program kVarnel{"VARNEL_BIN", "varnel", kVarnelUsage};
const Program kVarnelSlots{"VARNEL_SLOTS_BIN", "varnel-slots", kSlotsUsage};

struct Case {
  const Program& program;
  std::vector<std::string> args;
  int status;
  std::string out;  // "help" stands for the program's help text
  std::string err;
  const char* file = nullptr;  // an empty file of this name beside progs.dat
  bool opens = false;          // the case opens that file, and no other
};

// Runs the case; under the fault library (natively) its log shows that no
// file was opened, or only the case's own file, which nothing writes.
void check(const Case& c) {
  std::string name = std::string(c.program.name);
  for (const std::string& arg : c.args) name += " '" + arg + "'";
  SCOPED_TRACE(name);
  // A game directory whose files must come out of every case untouched.
  Game game(complete_progs().bytes, "USER_MAP1 = \"dm1\";\n");
  if (c.file != nullptr) write_file(game.file(c.file), Bytes{});
  RunOptions options;
  options.binary_variable = c.program.variable;
  options.args = c.args;
  std::string log = game.path() + ".log";
  bool logged = no_fault_library().empty();
  RunResult result = game.run_with(logged ? with_fault(0, log, options) : options);
  EXPECT_EQ(result.status, c.status);
  if (c.out == "help") {
    // The usage line first, then what the program does and every option.
    EXPECT_EQ(result.out.substr(0, c.program.usage.size()), c.program.usage);
    for (const char* option : {"-h, --help", "/?", "--version"})
      EXPECT_NE(result.out.find(option), std::string::npos) << option;
    if (&c.program == &kVarnel) {
      for (const char* option :
           {"-n, --dry-run", "--exit-code", "-t, --check [FILE...]", "-m, --messages [FILE]"})
        EXPECT_NE(result.out.find(option), std::string::npos) << option;
    } else {
      for (const char* option : {"-s, --settings [FILE]", "-m, --messages [FILE]"})
        EXPECT_NE(result.out.find(option), std::string::npos) << option;
      EXPECT_NE(result.out.find("./NAME"), std::string::npos) << "how to name a file -x";
    }
  } else {
    EXPECT_EQ(result.out, c.out);
  }
  EXPECT_EQ(result.err, c.err);
  EXPECT_EQ(game.progs_untouched(), "");
  EXPECT_EQ(game.settings_untouched(), "");
  if (c.file != nullptr) {
    EXPECT_EQ(untouched(game.file(c.file), Bytes{}), "");
  }
  if (logged) {
    EXPECT_TRUE(file_exists(log)) << "the fault library was not loaded";
    const std::vector<Call> calls = read_log(log);
    if (c.opens) {
      EXPECT_FALSE(calls.empty()) << c.file << " was not opened";
    } else {
      EXPECT_TRUE(calls.empty()) << "a file was opened";
    }
    for (const Call& call : calls) {
      if (c.opens) {
        EXPECT_EQ(call.file, c.file) << call.kind;
      }
      EXPECT_NE(call.kind, "write") << "a write into " << call.file;
    }
    std::remove(log.c_str());
  }
}

// The version a release carries: that of CHANGELOG.md's newest entry,
// "## X.Y.Z (YYYY-MM-DD)", read where it stands in the source tree.
std::string changelog_version() {
  const std::string text = slurp(VARNEL_SOURCE_DIR "/CHANGELOG.md");
  const std::size_t heading = text.find("\n## ");
  if (heading == std::string::npos) return "(CHANGELOG.md names no release)";
  const std::size_t from = heading + 4;
  return text.substr(from, text.find(" (", from) - from);
}

TEST(Options, HelpAndVersionPrintAndOpenNothing) {
  const std::string version = " " + changelog_version() + "\n";
  const Case cases[] = {
      {kVarnel, {"-h"}, 0, "help", ""},
      {kVarnel, {"--help"}, 0, "help", ""},
      {kVarnel, {"/?"}, 0, "help", ""},
      {kVarnel, {"--version"}, 0, "varnel" + version, ""},
      {kVarnelSlots, {"-h"}, 0, "help", ""},
      {kVarnelSlots, {"--help"}, 0, "help", ""},
      {kVarnelSlots, {"/?"}, 0, "help", ""},
      {kVarnelSlots, {"--version"}, 0, "varnel-slots" + version, ""},
  };
  for (const Case& c : cases) check(c);
}

TEST(Options, HelpIsTheSameForEachOfItsForms) {
  for (const Program* program : {&kVarnel, &kVarnelSlots}) {
    std::vector<std::string> texts;
    for (const char* form : {"-h", "--help", "/?"}) {
      Game game(std::nullopt, std::nullopt);
      RunOptions options;
      options.binary_variable = program->variable;
      options.args = {form};
      texts.push_back(game.run_with(options).out);
    }
    EXPECT_EQ(texts[1], texts[0]) << program->name;
    EXPECT_EQ(texts[2], texts[0]) << program->name;
  }
}

TEST(Options, AnythingElseFailsBeforeTheBanner) {
  const std::string unknown = "Error: Unknown argument ";
  const Case cases[] = {
      {kVarnel,
       {"/srv/game2/id1/progs.dat"},
       1,
       "",
       unknown + "/srv/game2/id1/progs.dat\n" + kVarnelUsage},
      {kVarnel, {"progs.dat"}, 1, "", unknown + "progs.dat\n" + kVarnelUsage},
      {kVarnel, {"-x"}, 1, "", unknown + "-x\n" + kVarnelUsage},
      {kVarnel, {"--HELP"}, 1, "", unknown + "--HELP\n" + kVarnelUsage},
      {kVarnel, {""}, 1, "", unknown + "\n" + kVarnelUsage},
      {kVarnel, {"-h", "--version"}, 1, "", "Error: Too many arguments\n" + kVarnelUsage},
      {kVarnel, {"a", "b", "c"}, 1, "", "Error: Too many arguments\n" + kVarnelUsage},
      // --exit-code belongs to a dry run: alone, twice or with anything else it
      // is refused.
      {kVarnel, {"--exit-code"}, 1, "", unknown + "--exit-code\n" + kVarnelUsage},
      {kVarnel, {"--exit-code", "--help"}, 1, "", "Error: Too many arguments\n" + kVarnelUsage},
      {kVarnel,
       {"--exit-code", "--exit-code"},
       1,
       "",
       "Error: Too many arguments\n" + kVarnelUsage},
      {kVarnel, {"-n", "-n"}, 1, "", "Error: Too many arguments\n" + kVarnelUsage},
      {kVarnel,
       {"-n", "--exit-code", "--exit-code"},
       1,
       "",
       "Error: Too many arguments\n" + kVarnelUsage},
      {kVarnel, {"--exit-code", "--check"}, 1, "", "Error: Too many arguments\n" + kVarnelUsage},
      {kVarnel, {"--messages", "a", "b"}, 1, "", "Error: Too many arguments\n" + kVarnelUsage},
      {kVarnel, {"a.cfg", "--check"}, 1, "", "Error: Too many arguments\n" + kVarnelUsage},
      {kVarnelSlots, {"progs.dat", "-h"}, 1, "", "Error: Too many arguments\n" + kSlotsUsage},
      {kVarnelSlots,
       {"--settings", "a.dat", "b.dat"},
       1,
       "",
       "Error: Too many arguments\n" + kSlotsUsage},
      {kVarnelSlots,
       {"progs.dat", "--settings"},
       1,
       "",
       "Error: Too many arguments\n" + kSlotsUsage},
      {kVarnelSlots,
       {"--messages", "a.dat", "b.dat"},
       1,
       "",
       "Error: Too many arguments\n" + kSlotsUsage},
      {kVarnelSlots, {"progs.dat", "-m"}, 1, "", "Error: Too many arguments\n" + kSlotsUsage},
  };
  for (const Case& c : cases) check(c);
}

// The listing of a file that holds no slot: every variable missing.
std::string every_slot_missing() {
  std::string listing;
  for (const DocumentedSlot& slot : kDocumentedSlots) {
    std::string line = slot.variable;
    line.resize(20, ' ');
    listing += line + "missing\n";
  }
  return listing;
}

// varnel-slots takes a FILE, -s/--settings or -m/--messages with a FILE or
// none, or one of the options that ask about it. How many arguments there
// are is judged first; then an argument that begins with "-" and is no
// option is refused before anything is opened, even where a file of that
// name exists, which ./NAME lists.
TEST(Options, VarnelSlotsRefusesAnUnknownOptionAndListsAFileNamedAsDotSlash) {
  const std::string unknown = "Error: Unknown argument ";
  const std::string too_many = "Error: Too many arguments\n" + kSlotsUsage;
  const Case cases[] = {
      {kVarnelSlots, {"-x"}, 1, "", unknown + "-x\n" + kSlotsUsage, "-x"},
      {kVarnelSlots, {"--check"}, 1, "", unknown + "--check\n" + kSlotsUsage},
      {kVarnelSlots, {"-n"}, 1, "", unknown + "-n\n" + kSlotsUsage},
      {kVarnelSlots, {"--HELP"}, 1, "", unknown + "--HELP\n" + kSlotsUsage},
      {kVarnelSlots, {"-S"}, 1, "", unknown + "-S\n" + kSlotsUsage},
      {kVarnelSlots, {"-M"}, 1, "", unknown + "-M\n" + kSlotsUsage},
      {kVarnelSlots,
       {"--messages=progs.dat"},
       1,
       "",
       unknown + "--messages=progs.dat\n" + kSlotsUsage},
      {kVarnelSlots,
       {"--settings=progs.dat"},
       1,
       "",
       unknown + "--settings=progs.dat\n" + kSlotsUsage},
      {kVarnelSlots, {"--"}, 1, "", unknown + "--\n" + kSlotsUsage},
      {kVarnelSlots, {"-x", "progs.dat"}, 1, "", too_many, "-x"},
      {kVarnelSlots, {"--check", "userdefs.cfg"}, 1, "", too_many},
      {kVarnelSlots, {"-x", "-s"}, 1, "", too_many},
      {kVarnelSlots, {"-s", "-x", "-y"}, 1, "", too_many, "-x"},
      {kVarnelSlots, {"./-x"}, 1, every_slot_missing(), kVersionError, "-x", true},
      {kVarnelSlots, {"-"}, 1, every_slot_missing(), kVersionError, "-", true},
      {kVarnelSlots, {"--settings", "-x"}, 1, "", kVersionError, "-x", true},
      {kVarnelSlots, {"-s", "--help"}, 1, "", kVersionError, "--help", true},
      {kVarnelSlots, {"-m", "-x", "-y"}, 1, "", too_many, "-x"},
      {kVarnelSlots, {"--messages", "-x"}, 1, "", kVersionError, "-x", true},
      {kVarnelSlots, {"-m", "--version"}, 1, "", kVersionError, "--version", true},
  };
  for (const Case& c : cases) check(c);
}

// A message holds 4398 bytes at most in front of its line feed: a longer one
// is printed as its first 4395 bytes and "...\n". `message` is the whole
// message, with its line feed.
std::string as_printed(const std::string& message) {
  return message.size() <= 4399 ? message : message.substr(0, 4395) + "...\n";
}

// An argument longer than any message can hold (5000 bytes: more than a path
// may be) still gives its error, cut short and ending in "...", with status 1
// and nothing written; the text up to the cut is the message's own. A check
// shows the first 4096 bytes of the name, in its error and its explanation.
// The message that just fits is printed whole, the one a byte longer cut.
TEST(Options, AnArgumentTooLongForItsMessageIsCutShort) {
  const std::string name(5000, 'x'), option = "-" + name;
  struct Long {
    const Program& program;
    std::vector<std::string> args;
    std::string message;    // the whole message, before any cut
    std::string explained;  // how the lines behind it begin (the reason is the system's)
  };
  const std::string shown = name.substr(0, 4096) + "...";
  // "Unknown argument ARG\n" and the usage line make 4399 bytes with this ARG.
  const std::string fits = "-" + std::string(4399 - 18 - kVarnelUsage.size() - 1, 'y');
  const Long cases[] = {
      {kVarnel, {option}, "Unknown argument " + option + "\n" + kVarnelUsage, ""},
      {kVarnel, {fits}, "Unknown argument " + fits + "\n" + kVarnelUsage, ""},
      {kVarnel, {fits + "y"}, "Unknown argument " + fits + "y\n" + kVarnelUsage, ""},
      {kVarnel, {"--check", name}, "Cannot open " + shown + "\n", shown + ": "},
      {kVarnelSlots, {option}, "Unknown argument " + option + "\n" + kSlotsUsage, ""},
      {kVarnelSlots, {name}, "Cannot open " + name + "\n", ""},
  };
  ASSERT_EQ(cases[1].message.size(), 4399u);
  for (const Long& c : cases) {
    SCOPED_TRACE(std::string(c.program.name) + " " + c.args[0].substr(0, 12) + "... " +
                 std::to_string(c.message.size()));
    Game game(complete_progs().bytes, "USER_MAP1 = \"dm1\";\n");
    RunOptions options;
    options.binary_variable = c.program.variable;
    options.args = c.args;
    RunResult result = game.run_with(options);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    const std::string error = "Error: " + as_printed(c.message);
    EXPECT_EQ(result.err.substr(0, error.size()), error);
    const std::string rest = result.err.substr(std::min(error.size(), result.err.size()));
    EXPECT_EQ(rest.substr(0, c.explained.size()), c.explained);
    if (!c.explained.empty()) {
      EXPECT_EQ(rest.find('\n'), rest.size() - 1) << "a line of its own";
    } else {
      EXPECT_EQ(rest, "");
    }
    EXPECT_EQ(game.progs_untouched(), "");
    EXPECT_EQ(game.settings_untouched(), "");
  }
}

}  // namespace
