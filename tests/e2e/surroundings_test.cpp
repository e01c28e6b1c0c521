// What the tool's surroundings can do to it, through the real binary: closed
// standard streams and standard output that cannot be written. Neither may
// change progs.dat or userdefs.cfg, or end a run with status 0 when its output
// was lost. Files that are no regular files are in files_test.cpp.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fault_library.h"
#include "game_dir.h"
#include "progs_builder.h"
#include "run_tool.h"
#include "tool_messages.h"

namespace {

const std::string kSettings = "USER_MAP1 = \"dm1\";\nNUM_USER_MOTD_LINES = \"1\";\n";
const std::string kBadSettings = "USER_MAP1 = \"dm1\" ;\n";

// What a plain run with every stream open leaves in progs.dat.
Bytes after_plain_run(const std::string& userdefs) {
  Game game(complete_progs().bytes, userdefs);
  EXPECT_EQ(game.run().status, 0);
  return game.progs_now();
}

std::string names_of(const std::vector<int>& closed) {
  const char* names[] = {"input", "output", "error"};
  std::string text;
  for (int fd : closed) text += std::string(text.empty() ? "" : ", ") + names[fd];
  return text;
}

TEST(Surroundings, ClosedStandardStreamsNeverReachAFile) {
  if (runs_under_runner() && !runner_runs_linux())
    GTEST_SKIP() << "wine starts the Windows program with standard handles of its own";
  const std::vector<std::vector<int>> combinations = {{0},    {1},    {2},      {0, 1},
                                                      {0, 2}, {1, 2}, {0, 1, 2}};
  const Bytes written = after_plain_run(kSettings);
  const struct {
    const char* name;
    std::vector<std::string> args;
    const std::string& userdefs;
    int status;
    std::string out, err;  // what reaches the streams that are open
  } runs[] = {
      {"a run", {}, kSettings, 0, kSuccess, ""},
      {"a failing run", {}, kBadSettings, 1, kReading, "Error: Expected ';' at line 1\n"},
      {"a dry run", {"-n"}, kSettings, 0, "", ""},
      {"a failing dry run", {"-n"}, kBadSettings, 1, kReading, "Error: Expected ';' at line 1\n"},
  };
  for (const auto& run : runs)
    for (const std::vector<int>& closed : combinations) {
      SCOPED_TRACE(std::string(run.name) + " without standard " + names_of(closed));
      Game game(complete_progs().bytes, run.userdefs);
      RunOptions options;
      options.args = run.args;
      options.closed = closed;
      RunResult result = game.run_with(options);
      EXPECT_EQ(result.status, run.status);
      auto is_closed = [&](int fd) {
        return std::find(closed.begin(), closed.end(), fd) != closed.end();
      };
      bool out_closed = is_closed(1), err_closed = is_closed(2);
      if (!out_closed && !run.out.empty()) {
        EXPECT_EQ(result.out, run.out);
      }
      EXPECT_EQ(result.err, err_closed ? "" : run.err);
      // The files keep their sizes, so nothing was appended to them.
      EXPECT_EQ(game.settings_untouched(), "");
      if (run.status != 0 || !run.args.empty()) {
        EXPECT_EQ(game.progs_untouched(), "");
      } else {
        EXPECT_EQ(game.progs_now(), written);
      }
    }
}

TEST(Surroundings, OutputThatCannotBeWrittenFailsTheRun) {
  if (runs_under_runner() && !runner_runs_linux()) GTEST_SKIP() << "/dev/full is a Linux device";
  const struct {
    const char* program;
    std::vector<std::string> args;
  } cases[] = {
      {"VARNEL_BIN", {}},
      {"VARNEL_BIN", {"-n"}},
      {"VARNEL_BIN", {"--check"}},
      {"VARNEL_BIN", {"--help"}},
      {"VARNEL_BIN", {"--version"}},
      {"VARNEL_BIN", {"--messages"}},
      {"VARNEL_SLOTS_BIN", {}},
      {"VARNEL_SLOTS_BIN", {"--help"}},
      {"VARNEL_SLOTS_BIN", {"--settings"}},
      {"VARNEL_SLOTS_BIN", {"--messages"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + (c.args.empty() ? "" : " " + c.args[0]));
    // A patched file, so that varnel-slots --settings has settings to print.
    Game game(after_plain_run(kSettings), kSettings);
    RunOptions options;
    options.binary_variable = c.program;
    options.args = c.args;
    options.out_to = "/dev/full";
    RunResult result = game.run_with(options);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Error: Cannot write standard output\n");
    // The run's lines were lost before the write, so progs.dat was not written.
    EXPECT_EQ(game.progs_untouched(), "");
    EXPECT_EQ(game.settings_untouched(), "");
  }
}

// Started with standard output closed where no null device can stand in for
// it (the fault library keeps /dev/null from opening, as a root without /dev
// would), each program fails before it opens anything else: "Cannot open
// /dev/null", status 1, the files untouched and never opened.
TEST(Surroundings, NoNullDeviceForAClosedStreamEndsTheRun) {
  if (std::string reason = no_fault_library(); !reason.empty()) GTEST_SKIP() << reason;
  const struct {
    const char* program;
    std::vector<std::string> args;
  } cases[] = {
      {"VARNEL_BIN", {}},
      {"VARNEL_BIN", {"--version"}},
      {"VARNEL_BIN", {"--check"}},
      {"VARNEL_SLOTS_BIN", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + (c.args.empty() ? "" : " " + c.args[0]));
    Game game(complete_progs().bytes, kSettings);
    RunOptions options;
    options.binary_variable = c.program;
    options.args = c.args;
    options.closed = {1};
    const std::string log = game.path() + ".log";
    options = with_fault(0, log, options);
    options.environment.push_back("VARNEL_FAULT_NULL=1");
    RunResult result = game.run_with(options);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Error: Cannot open /dev/null\n");
    EXPECT_EQ(game.progs_untouched(), "");
    EXPECT_EQ(game.settings_untouched(), "");
    EXPECT_TRUE(file_exists(log)) << "the fault library was not loaded";
    EXPECT_TRUE(read_log(log).empty()) << "a file was opened";
  }
}
// A terminal that has gone away (its other end closed, as when a session
// hangs up): the C library's line buffer drops each line that fails, so the
// last flush succeeds and only the stream's error tells. The run fails with
// "Cannot write standard output" before it writes progs.dat.
TEST(Surroundings, OutputToATerminalThatHasGoneAwayFailsTheRun) {
  if (runs_under_runner() && !runner_runs_linux()) GTEST_SKIP() << "a Linux terminal";
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  close(master);
  for (const char* program : {"VARNEL_BIN", "VARNEL_SLOTS_BIN"}) {
    SCOPED_TRACE(program);
    Game game(complete_progs().bytes, kSettings);
    RunOptions options;
    options.binary_variable = program;
    options.out_fd = terminal;
    RunResult result = game.run_with(options);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Error: Cannot write standard output\n");
    EXPECT_EQ(game.progs_untouched(), "");
    EXPECT_EQ(game.settings_untouched(), "");
  }
  close(terminal);
}

// Standard output and error closed, and only one descriptor free beside
// standard input: the null device can stand in for output but not for error,
// and the program ends with status 1 at once, even where it would open no
// file (--version), rather than run with a standard stream that a file it
// opens could become.
TEST(Surroundings, TooFewDescriptorsForClosedStreamsEndTheRun) {
  if (runs_under_runner()) GTEST_SKIP() << "the emulator needs descriptors of its own";
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "AddressSanitizer's run-time, part of the program, needs descriptors of its own";
#endif
  for (const char* program : {"VARNEL_BIN", "VARNEL_SLOTS_BIN"}) {
    SCOPED_TRACE(program);
    Game game(complete_progs().bytes, kSettings);
    RunOptions options;
    options.binary_variable = program;
    options.args = {"--version"};
    options.closed = {1, 2};
    options.open_files_limit = 2;
    RunResult result = game.run_with(options);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out + result.err, "");
    EXPECT_EQ(game.progs_untouched(), "");
    EXPECT_EQ(game.settings_untouched(), "");
  }
}

}  // namespace
