// Files that a program is handed but cannot or must not use as asked, through
// the real binaries: write-protected files, files that are no regular files,
// and files whose read fails. Each gives its exact message and status, and
// leaves progs.dat and userdefs.cfg as they were.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game_dir.h"
#include "golden.h"
#include "progs_builder.h"
#include "run_tool.h"
#include "tool_messages.h"

namespace {

const std::string kSettings = "USER_MAP1 = \"dm1\";\nNUM_USER_MOTD_LINES = \"1\";\n";

enum class Kind {
  kReadOnly,
  kNoAccess,
  kDirectory,
  kFifo,
  kSocket,
  kLinkToNull,
  kBlockDevice,
  kReadFails
};

const char* name_of(Kind kind) {
  switch (kind) {
    case Kind::kReadOnly: return "write-protected";
    case Kind::kNoAccess: return "without any access";
    case Kind::kDirectory: return "a directory";
    case Kind::kFifo: return "a FIFO";
    case Kind::kSocket: return "a socket";
    case Kind::kLinkToNull: return "a symbolic link to /dev/null";
    case Kind::kBlockDevice: return "a block device";
    case Kind::kReadFails: return "a file whose first read fails";
  }
  return "";
}

// Makes `path` what `kind` says; a file that stays regular keeps its bytes.
void make(Kind kind, const std::string& path) {
  switch (kind) {
    case Kind::kReadOnly: ASSERT_EQ(chmod(path.c_str(), 0444), 0); break;
    case Kind::kNoAccess: ASSERT_EQ(chmod(path.c_str(), 0), 0); break;
    case Kind::kDirectory:
      std::remove(path.c_str());
      ASSERT_EQ(mkdir(path.c_str(), 0777), 0);
      break;
    case Kind::kFifo:
      std::remove(path.c_str());
      ASSERT_EQ(mkfifo(path.c_str(), 0666), 0);
      break;
    // A socket bound at the path stays there once its descriptor is closed.
    case Kind::kSocket: {
      std::remove(path.c_str());
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      ASSERT_LT(path.size(), sizeof address.sun_path) << path;
      std::strcpy(address.sun_path, path.c_str());
      int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      ASSERT_GE(fd, 0);
      int bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
      close(fd);
      ASSERT_EQ(bound, 0) << std::strerror(errno);
      break;
    }
    case Kind::kLinkToNull:
      std::remove(path.c_str());
      ASSERT_EQ(symlink("/dev/null", path.c_str()), 0);
      break;
    // Device 0:0, which no driver serves: it fails to open, with ENXIO.
    case Kind::kBlockDevice:
      std::remove(path.c_str());
      ASSERT_EQ(mknod(path.c_str(), S_IFBLK | 0666, makedev(0, 0)), 0) << std::strerror(errno);
      break;
    // Opened, the process's own memory fails a read at offset 0 with EIO.
    case Kind::kReadFails:
      std::remove(path.c_str());
      ASSERT_EQ(symlink("/proc/self/mem", path.c_str()), 0);
      break;
  }
}

struct Case {
  const char* program;  // the variable naming its binary
  std::vector<std::string> args;
  std::string file;  // in the game directory: progs.dat, userdefs.cfg or another one
  Kind kind;
  int status;
  std::string out, err;
};

// Runs each case in a game directory of its own, with every other file as a
// run wants it; a file the case leaves regular must come out untouched.
void check(const std::vector<Case>& cases, bool unprivileged = false) {
  for (const Case& c : cases) {
    std::string name = std::string(c.program) + " with " + c.file + " " + name_of(c.kind);
    for (const std::string& arg : c.args) name += " '" + arg + "'";
    SCOPED_TRACE(name);
    Game game(complete_progs().bytes, kSettings);
    if (c.file != "progs.dat" && c.file != "userdefs.cfg") write_file(game.file(c.file), kSettings);
    // Writable for the user the case runs as, but for the file it makes.
    for (const char* file : {"progs.dat", "userdefs.cfg"})
      ASSERT_EQ(chmod(game.file(file).c_str(), 0666), 0);
    make(c.kind, game.file(c.file));
    RunOptions options;
    options.binary_variable = c.program;
    options.args = c.args;
    options.unprivileged = unprivileged;
    RunResult result = game.run_with(options);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
    // Readable again for the comparison; a change of mode is no write.
    bool regular = c.kind == Kind::kReadOnly || c.kind == Kind::kNoAccess;
    if (regular) chmod(game.file(c.file).c_str(), 0644);
    if (c.file != "progs.dat" || regular) {
      EXPECT_EQ(game.progs_untouched(), "");
    }
    if (c.file != "userdefs.cfg" || regular) {
      EXPECT_EQ(game.settings_untouched(), "");
    }
  }
}

std::string cannot_open(const std::string& file) { return "Error: Cannot open " + file + "\n"; }

// A check's Cannot open, with the line that says why: what the file is, or
// the system's reason.
std::string cannot_check(const std::string& file, Kind kind) {
  const char* why = kind == Kind::kDirectory     ? "Is a directory"
                    : kind == Kind::kFifo        ? "Is a FIFO"
                    : kind == Kind::kSocket      ? "Is a socket"
                    : kind == Kind::kLinkToNull  ? "Is a device"
                    : kind == Kind::kBlockDevice ? "Is a device"
                                                 : "Permission denied";
  return cannot_open(file) + file + ": " + why + "\n";
}

// What a program does with each kind of file that is not one it can read; a
// check never opens progs.dat, whatever it is.
std::vector<Case> refused(Kind kind) {
  return {
      {"VARNEL_BIN", {"--check"}, "progs.dat", kind, 0, "userdefs.cfg: OK\n", ""},
      {"VARNEL_BIN", {}, "progs.dat", kind, 1, kBanner, cannot_open("progs.dat")},
      {"VARNEL_BIN", {"-n"}, "progs.dat", kind, 1, kBanner, cannot_open("progs.dat")},
      {"VARNEL_BIN",
       {},
       "userdefs.cfg",
       kind,
       1,
       kBanner + kReadProgs,
       cannot_open("userdefs.cfg")},
      {"VARNEL_BIN",
       {"-n"},
       "userdefs.cfg",
       kind,
       1,
       kBanner + kReadProgs,
       cannot_open("userdefs.cfg")},
      {"VARNEL_BIN", {"--check"}, "userdefs.cfg", kind, 1, "", cannot_check("userdefs.cfg", kind)},
      {"VARNEL_BIN",
       {"-t", "server.cfg"},
       "server.cfg",
       kind,
       1,
       "",
       cannot_check("server.cfg", kind)},
      {"VARNEL_SLOTS_BIN", {}, "progs.dat", kind, 1, "", cannot_open("progs.dat")},
      {"VARNEL_SLOTS_BIN", {"other.dat"}, "other.dat", kind, 1, "", cannot_open("other.dat")},
  };
}

TEST(Files, DirectoriesAreRefused) { check(refused(Kind::kDirectory)); }

TEST(Files, FifosAndDevicesAreRefusedWithoutWaiting) {
  if (runs_under_runner() && !runner_runs_linux())
    GTEST_SKIP() << "FIFOs and Linux devices are not files to a Windows program";
  check(refused(Kind::kFifo));
  check(refused(Kind::kSocket));
  check(refused(Kind::kLinkToNull));
}

// A block device (made with mknod, which needs root) is neither opened nor
// read; a check says only that it is no regular file.
TEST(Files, BlockDevicesAreRefused) {
  if (runs_under_runner() && !runner_runs_linux())
    GTEST_SKIP() << "Linux devices are not files to a Windows program";
  {
    TempDir probe;
    const std::string path = probe.file("device");
    if (mknod(path.c_str(), S_IFBLK | 0666, makedev(0, 0)) != 0)
      GTEST_SKIP() << "mknod cannot make a block device here: " << std::strerror(errno);
  }
  check(refused(Kind::kBlockDevice));
}

TEST(Files, AReadThatFailsIsReported) {
  if (runs_under_runner() && !runner_runs_linux())
    GTEST_SKIP() << "/proc/self/mem is the memory of the Linux process that opens it, here "
                    "the runner's, not the tool's";
  const Kind fails = Kind::kReadFails;
  check({
      {"VARNEL_BIN",
       {},
       "progs.dat",
       fails,
       1,
       kBanner + kReadProgs,
       "Error: Cannot read progs.dat\n"},
      {"VARNEL_BIN",
       {"-n"},
       "progs.dat",
       fails,
       1,
       kBanner + kReadProgs,
       "Error: Cannot read progs.dat\n"},
      {"VARNEL_BIN", {}, "userdefs.cfg", fails, 1, kReading, "Error: Cannot read userdefs.cfg\n"},
      {"VARNEL_BIN",
       {"--check"},
       "userdefs.cfg",
       fails,
       1,
       "",
       "Error: Cannot read userdefs.cfg\nuserdefs.cfg: Input/output error\n"},
      {"VARNEL_SLOTS_BIN", {}, "progs.dat", fails, 1, "", "Error: Cannot read progs.dat\n"},
  });
}

// A run opens both files for reading and writing, so write protection stops it
// where it would stop any writer; a check and varnel-slots only read.
TEST(Files, WriteProtectedFiles) {
  if (!can_run_unprivileged()) GTEST_SKIP() << no_unprivileged_user();
  const GoldenDir sample = read_golden("sample");
  const Kind read_only = Kind::kReadOnly, no_access = Kind::kNoAccess;
  check(
      {
          {"VARNEL_BIN", {}, "progs.dat", read_only, 1, kBanner, cannot_open("progs.dat")},
          {"VARNEL_BIN", {"-n"}, "progs.dat", read_only, 1, kBanner, cannot_open("progs.dat")},
          {"VARNEL_BIN",
           {},
           "userdefs.cfg",
           read_only,
           1,
           kBanner + kReadProgs,
           cannot_open("userdefs.cfg")},
          {"VARNEL_BIN",
           {"-n"},
           "userdefs.cfg",
           read_only,
           1,
           kBanner + kReadProgs,
           cannot_open("userdefs.cfg")},
          {"VARNEL_BIN", {"--check"}, "userdefs.cfg", read_only, 0, "userdefs.cfg: OK\n", ""},
          {"VARNEL_BIN",
           {"--check"},
           "userdefs.cfg",
           no_access,
           1,
           "",
           cannot_check("userdefs.cfg", no_access)},
          {"VARNEL_SLOTS_BIN", {}, "progs.dat", no_access, 1, "", cannot_open("progs.dat")},
      },
      true);
  // varnel-slots lists a write-protected file as it lists any other.
  Game game(sample.progs, sample.settings);
  make(read_only, game.file("progs.dat"));
  RunOptions options;
  options.binary_variable = "VARNEL_SLOTS_BIN";
  options.unprivileged = true;
  RunResult result = game.run_with(options);
  const Transcript expected = *sample.transcript("slots");
  EXPECT_EQ(result.status, expected.status);
  EXPECT_EQ(result.out, expected.out);
  EXPECT_EQ(result.err, expected.err);
  EXPECT_EQ(game.progs_untouched(), "");
}

}  // namespace
