// varnel --check through the real binary: a settings file checked where it
// lies, with or without a progs.dat beside it, with the run's messages, and
// never a byte of any file written nor progs.dat opened.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fault_library.h"
#include "progs_builder.h"
#include "run_tool.h"
#include "settings_cases.h"
#include "tool_messages.h"

namespace {

const std::string kGood = "// maps\nUSER_MAP1 = \"dm1\";\nNUM_USER_MOTD_LINES = \"1\";\n";

// What stands at the checked path, and at progs.dat beside it.
enum class Made { kFile, kNothing, kDirectory, kFifo, kReadOnly, kNoAccess, kReadFails };

struct Case {
  const char* name = "";
  std::vector<std::string> args = {};  // "DIR/" in these and in out and err: the test's directory
  std::string path = {};               // the checked file, from the test's directory; "" for none
  Made file = Made::kFile;
  std::string settings = kGood;
  Made progs = Made::kFile;
  int status = 0;
  std::string out = {};
  std::string err = {};
};

std::string in_dir(std::string text, const TempDir& dir) {
  std::size_t at = text.find("DIR/");
  return at == std::string::npos ? text : text.replace(at, 3, dir.path);
}

bool needs_linux(Made made) { return made == Made::kFifo || made == Made::kReadFails; }
// Modes hold only for a user that is not root: the run drops root when it can.
// A file without read access is then a case of its own; a write-protected one
// is checked as root too.
bool needs_modes(Made made) { return made == Made::kReadOnly || made == Made::kNoAccess; }

void make(Made made, const std::string& path, const Bytes& bytes) {
  switch (made) {
    case Made::kFile: write_file(path, bytes); break;
    case Made::kNothing: break;
    case Made::kDirectory: ASSERT_EQ(mkdir(path.c_str(), 0777), 0); break;
    case Made::kFifo: ASSERT_EQ(mkfifo(path.c_str(), 0666), 0); break;
    case Made::kReadOnly:
      write_file(path, bytes);
      ASSERT_EQ(chmod(path.c_str(), 0444), 0);
      break;
    case Made::kNoAccess:
      write_file(path, bytes);
      ASSERT_EQ(chmod(path.c_str(), 0), 0);
      break;
    // A regular file whose first read fails with EIO.
    case Made::kReadFails: ASSERT_EQ(symlink("/proc/self/mem", path.c_str()), 0); break;
  }
}

// Runs the case in a game directory "game" inside a fresh directory, which
// also holds a folder "configs"; progs.dat and the checked file are made as
// the case says, and both must come out untouched. Natively the fault library
// logs every file that was opened: never progs.dat.
void check(const Case& c) {
  SCOPED_TRACE(c.name);
  if (runs_under_runner() && !runner_runs_linux() &&
      (needs_linux(c.file) || needs_linux(c.progs))) {
    std::printf("skipped: %s (FIFOs and /proc are not files to a Windows program)\n", c.name);
    return;
  }
  if (c.file == Made::kNoAccess && !can_run_unprivileged()) {
    std::printf("skipped: %s (%s)\n", c.name, no_unprivileged_user().c_str());
    return;
  }
  TempDir dir;
  const std::string game = dir.file("game");
  ASSERT_EQ(mkdir(game.c_str(), 0777), 0);
  ASSERT_EQ(mkdir(dir.file("configs").c_str(), 0777), 0);
  const Bytes progs = complete_progs().bytes;
  const Bytes settings(c.settings.begin(), c.settings.end());
  make(c.progs, game + "/progs.dat", progs);
  if (!c.path.empty()) make(c.file, dir.file(c.path), settings);

  RunOptions options;
  for (const std::string& arg : c.args) options.args.push_back(in_dir(arg, dir));
  options.unprivileged = needs_modes(c.file) && can_run_unprivileged();
  const std::string log = dir.path + ".log";
  const bool logged = no_fault_library().empty();
  RunResult result = run_varnel(game, logged ? with_fault(0, log, options) : options);

  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(result.out, in_dir(c.out, dir));
  EXPECT_EQ(result.err, in_dir(c.err, dir));
  if (c.progs == Made::kFile) {
    EXPECT_EQ(untouched(game + "/progs.dat", progs), "");
  }
  if (!c.path.empty() && (c.file == Made::kFile || c.file == Made::kReadOnly)) {
    EXPECT_EQ(untouched(dir.file(c.path), settings), "");
  }
  if (logged) {
    ASSERT_TRUE(file_exists(log)) << "the fault library was not loaded";
    for (const Call& call : read_log(log)) {
      EXPECT_NE(call.file, "progs.dat") << call.kind << " on progs.dat";
      EXPECT_NE(call.kind, "write") << "a write into " << call.file;
    }
    std::remove(log.c_str());
  }
}

TEST(Check, SettingsFilesWhereverTheyLie) {
  std::string beyond = kGood + "// ";  // only its first 16383 bytes are seen
  beyond.resize(kBound + 100, 'x');
  beyond += "\nnot a statement\n";
  const std::string mark = "\xEF\xBB\xBF";
  const Case cases[] = {
      {.name = "userdefs.cfg",
       .args = {"--check"},
       .path = "game/userdefs.cfg",
       .out = "userdefs.cfg: OK\n"},
      {.name = "-t", .args = {"-t"}, .path = "game/userdefs.cfg", .out = "userdefs.cfg: OK\n"},
      {.name = "the file named",
       .args = {"--check", "userdefs.cfg"},
       .path = "game/userdefs.cfg",
       .out = "userdefs.cfg: OK\n"},
      {.name = "a file in another directory, by a relative path",
       .args = {"-t", "../configs/server1.cfg"},
       .path = "configs/server1.cfg",
       .out = "../configs/server1.cfg: OK\n"},
      {.name = "a file in another directory, by its full path",
       .args = {"--check", "DIR/configs/server2.cfg"},
       .path = "configs/server2.cfg",
       .out = "DIR/configs/server2.cfg: OK\n"},
      {.name = "whatever the argument after --check looks like",
       .args = {"--check", "--help"},
       .path = "game/--help",
       .out = "--help: OK\n"},
      {.name = "the sample",
       .args = {"--check", VARNEL_SOURCE_DIR "/examples/userdefs.cfg"},
       .out = VARNEL_SOURCE_DIR "/examples/userdefs.cfg: OK\n"},
      {.name = "an empty file",
       .args = {"--check"},
       .path = "game/userdefs.cfg",
       .settings = "",
       .out = "userdefs.cfg: OK\n"},
      {.name = "no progs.dat beside it",
       .args = {"--check"},
       .path = "game/userdefs.cfg",
       .progs = Made::kNothing,
       .out = "userdefs.cfg: OK\n"},
      {.name = "progs.dat a directory",
       .args = {"--check"},
       .path = "game/userdefs.cfg",
       .progs = Made::kDirectory,
       .out = "userdefs.cfg: OK\n"},
      {.name = "progs.dat a FIFO",
       .args = {"--check"},
       .path = "game/userdefs.cfg",
       .progs = Made::kFifo,
       .out = "userdefs.cfg: OK\n"},
      {.name = "write-protected: checking only reads",
       .args = {"--check"},
       .path = "game/userdefs.cfg",
       .file = Made::kReadOnly,
       .out = "userdefs.cfg: OK\n"},
      {.name = "a byte-order mark",
       .args = {"--check"},
       .path = "game/userdefs.cfg",
       .settings = mark + kGood,
       .out = "userdefs.cfg: OK\n"},
      {.name = "CR LF line ends",
       .args = {"--check"},
       .path = "game/userdefs.cfg",
       .settings = "// maps\r\nUSER_MAP1 = \"dm1\";\r\n\r\nUSER_MOTD1_1 = \"Hi\";\r\n",
       .out = "userdefs.cfg: OK\n"},
      {.name = "more than 16384 bytes",
       .args = {"--check"},
       .path = "game/userdefs.cfg",
       .settings = beyond,
       .out = "userdefs.cfg: OK\n"},
  };
  for (const Case& c : cases) check(c);
}

TEST(Check, FilesThatCannotBeChecked) {
  const std::string usage = "Error: Too many arguments\n" + kVarnelUsage;
  const Case cases[] = {
      {.name = "no userdefs.cfg",
       .args = {"--check"},
       .path = "",
       .status = 1,
       .err = "Error: Cannot open userdefs.cfg\n"},
      {.name = "no such file",
       .args = {"-t", "../configs/server1.cfg"},
       .path = "",
       .status = 1,
       .err = "Error: Cannot open ../configs/server1.cfg\n"},
      {.name = "no file of that name, though one looks like an option",
       .args = {"--check", "--version"},
       .path = "",
       .status = 1,
       .err = "Error: Cannot open --version\n"},
      {.name = "an empty name",
       .args = {"--check", ""},
       .path = "",
       .status = 1,
       .err = "Error: Cannot open \n"},
      {.name = "a directory",
       .args = {"--check", "DIR/configs"},
       .path = "",
       .status = 1,
       .err = "Error: Cannot open DIR/configs\n"},
      {.name = "userdefs.cfg a directory",
       .args = {"-t"},
       .path = "game/userdefs.cfg",
       .file = Made::kDirectory,
       .status = 1,
       .err = "Error: Cannot open userdefs.cfg\n"},
      {.name = "a FIFO",
       .args = {"--check", "../configs/pipe"},
       .path = "configs/pipe",
       .file = Made::kFifo,
       .status = 1,
       .err = "Error: Cannot open ../configs/pipe\n"},
      {.name = "no read access",
       .args = {"--check"},
       .path = "game/userdefs.cfg",
       .file = Made::kNoAccess,
       .status = 1,
       .err = "Error: Cannot open userdefs.cfg\n"},
      {.name = "a read that fails",
       .args = {"--check"},
       .path = "game/userdefs.cfg",
       .file = Made::kReadFails,
       .status = 1,
       .err = "Error: Cannot read userdefs.cfg\n"},
      {.name = "two files",
       .args = {"--check", "a.cfg", "b.cfg"},
       .path = "",
       .status = 1,
       .err = usage},
      {.name = "three files",
       .args = {"-t", "a.cfg", "b.cfg", "c.cfg"},
       .path = "",
       .status = 1,
       .err = usage},
      {.name = "--check after another option",
       .args = {"-n", "--check"},
       .path = "",
       .status = 1,
       .err = usage},
      {.name = "--check as the file of --check",
       .args = {"--check", "--check"},
       .path = "",
       .status = 1,
       .err = "Error: Cannot open --check\n"},
  };
  for (const Case& c : cases) check(c);
}

// Each kind of message a run gives on its settings, with the same line.
TEST(Check, BadSettingsGiveTheRunsMessages) {
  const std::string motd40(40, 'w');
  std::vector<std::pair<std::string, std::string>> texts = {
      {"NUM_USER_MOTD_LINES = \"6\";\n", "Bad NUM_USER_MOTD_LINES\n"},
      {"NUM_USER_MOTD_LINES = \"2\";\nUSER_MOTD2_3 = \"" + motd40 + "\";\n",
       "USER_MOTD2_3 is longer than 39 characters\n"},
      {"\xEF\xBB\xBF\n\nUSER_MOTD6_1 = \"x\";", "Bad USER_MOTD def at line 3\n"},
      {"// maps\r\nUSER_MAP1 = \"dm1\";\r\nUSER_MAP2 = \"dm2\" ;\r\n", "Expected ';' at line 3\n"},
  };
  for (const RefusedSettings& c : refused_settings())
    if (c.end_to_end) texts.push_back({c.text, c.message});
  for (const auto& [text, message] : texts) {
    Case c{.args = {"--check", "../configs/bad.cfg"}, .path = "configs/bad.cfg"};
    const std::string name = message.substr(0, message.size() - 1);
    c.name = name.c_str();
    c.settings = text;
    c.status = 1;
    c.err = "Error: " + message;
    check(c);
    // The run in a game directory says the same.
    TempDir dir;
    write_file(dir.file("progs.dat"), complete_progs().bytes);
    write_file(dir.file("userdefs.cfg"), text);
    RunResult run = run_varnel(dir.path);
    EXPECT_EQ(run.status, 1) << name;
    EXPECT_EQ(run.err, c.err) << name;
  }
}

TEST(Check, OutputThatCannotBeWrittenFailsTheCheck) {
  if (runs_under_runner() && !runner_runs_linux()) GTEST_SKIP() << "/dev/full is a Linux device";
  TempDir dir;
  write_file(dir.file("userdefs.cfg"), kGood);
  RunOptions options;
  options.args = {"--check"};
  options.out_to = "/dev/full";
  RunResult result = run_varnel(dir.path, options);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "Error: Cannot write standard output\n");
}

}  // namespace
