// What the tool's surroundings can do to it, through the real binary: closed
// standard streams, files that are not regular files, and standard output
// that cannot be written. None of them may change progs.dat or userdefs.cfg,
// block the run, or end it with status 0 when its output was lost.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "progs_builder.h"
#include "run_tool.h"
#include "tool_messages.h"

namespace {

const std::string kSettings = "USER_MAP1 = \"dm1\";\nNUM_USER_MOTD_LINES = \"1\";\n";
const std::string kBadSettings = "USER_MAP1 = \"dm1\" ;\n";

// A game directory whose files are dated back, so that any write shows.
struct Game {
  explicit Game(const std::string& userdefs) : settings(userdefs.begin(), userdefs.end()) {
    write_file(dir.file("progs.dat"), progs);
    write_file(dir.file("userdefs.cfg"), settings);
  }
  TempDir dir;
  Bytes progs = complete_progs().bytes;
  Bytes settings;
};

// What a plain run with every stream open leaves in progs.dat.
Bytes after_plain_run(const std::string& userdefs) {
  Game game(userdefs);
  EXPECT_EQ(run_varnel(game.dir.path).status, 0);
  return read_file(game.dir.file("progs.dat"));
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
      Game game(run.userdefs);
      RunOptions options;
      options.args = run.args;
      options.closed = closed;
      RunResult result = run_varnel(game.dir.path, options);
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
      EXPECT_EQ(untouched(game.dir.file("userdefs.cfg"), game.settings), "");
      if (run.status != 0 || !run.args.empty()) {
        EXPECT_EQ(untouched(game.dir.file("progs.dat"), game.progs), "");
      } else {
        EXPECT_EQ(read_file(game.dir.file("progs.dat")), written);
      }
    }
}

TEST(Surroundings, OnlyRegularFilesAreOpened) {
  if (runs_under_runner() && !runner_runs_linux())
    GTEST_SKIP() << "FIFOs and Linux devices are not files to a Windows program";
  enum Kind { kFifo, kDirectory, kDeviceLink };
  const char* kinds[] = {"a FIFO", "a directory", "a symbolic link to /dev/null"};
  auto make = [](Kind kind, const std::string& path) {
    if (kind == kFifo) return mkfifo(path.c_str(), 0666) == 0;
    if (kind == kDirectory) return mkdir(path.c_str(), 0777) == 0;
    return symlink("/dev/null", path.c_str()) == 0;
  };
  const struct {
    const char* file;
    const char* program;  // the variable naming its binary
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {"progs.dat", "VARNEL_BIN", {}, kBanner},
      {"progs.dat", "VARNEL_BIN", {"-n"}, kBanner},
      {"userdefs.cfg", "VARNEL_BIN", {}, kBanner + kReadProgs},
      {"userdefs.cfg", "VARNEL_BIN", {"-n"}, kBanner + kReadProgs},
      {"progs.dat", "VARNEL_SLOTS_BIN", {}, ""},
  };
  for (const auto& c : cases)
    for (Kind kind : {kFifo, kDirectory, kDeviceLink}) {
      SCOPED_TRACE(std::string(c.file) + " as " + kinds[kind] + " for " + c.program +
                   (c.args.empty() ? "" : " " + c.args[0]));
      Game game(kSettings);
      ASSERT_EQ(unlink(game.dir.file(c.file).c_str()), 0);
      ASSERT_TRUE(make(kind, game.dir.file(c.file)));
      RunOptions options;
      options.binary_variable = c.program;
      options.args = c.args;
      RunResult result = run_varnel(game.dir.path, options);
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.out, c.out);
      EXPECT_EQ(result.err, "Error: Cannot open " + std::string(c.file) + "\n");
      if (std::string(c.file) == "userdefs.cfg") {
        EXPECT_EQ(untouched(game.dir.file("progs.dat"), game.progs), "");
      }
    }
  // The same file by its path, as varnel-slots takes it.
  for (Kind kind : {kFifo, kDirectory, kDeviceLink}) {
    SCOPED_TRACE(std::string("FILE as ") + kinds[kind]);
    TempDir dir;
    ASSERT_TRUE(make(kind, dir.file("other.dat")));
    RunOptions options;
    options.binary_variable = "VARNEL_SLOTS_BIN";
    options.args = {dir.file("other.dat")};
    RunResult result = run_varnel(dir.path, options);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Error: Cannot open " + dir.file("other.dat") + "\n");
  }
}

TEST(Surroundings, OutputThatCannotBeWrittenFailsTheRun) {
  if (runs_under_runner() && !runner_runs_linux()) GTEST_SKIP() << "/dev/full is a Linux device";
  const struct {
    const char* program;
    std::vector<std::string> args;
  } cases[] = {
      {"VARNEL_BIN", {}},         {"VARNEL_BIN", {"-n"}},
      {"VARNEL_BIN", {"--help"}}, {"VARNEL_BIN", {"--version"}},
      {"VARNEL_SLOTS_BIN", {}},   {"VARNEL_SLOTS_BIN", {"--help"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + (c.args.empty() ? "" : " " + c.args[0]));
    Game game(kSettings);
    RunOptions options;
    options.binary_variable = c.program;
    options.args = c.args;
    options.out_to = "/dev/full";
    RunResult result = run_varnel(game.dir.path, options);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Error: Cannot write standard output\n");
    // The run's lines were lost before the write, so progs.dat was not written.
    EXPECT_EQ(untouched(game.dir.file("progs.dat"), game.progs), "");
    EXPECT_EQ(untouched(game.dir.file("userdefs.cfg"), game.settings), "");
  }
}

}  // namespace
