// Real I/O faults on progs.dat and userdefs.cfg through the real binary: a
// preloaded library fails a chosen stream call of the tool, and a special file
// fails its first read. A read fault leaves progs.dat as it was; a write fault
// ends the run without "Done.".
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "progs_builder.h"
#include "run_tool.h"
#include "tool_messages.h"

namespace {

const std::string kWriting = kBanner + kReadProgs + kReadUser + "Writing progs.dat...\n";
const std::string kCannotReadProgs = "Error: Cannot read progs.dat\n";
const std::string kCannotReadUser = "Error: Cannot read userdefs.cfg\n";
const std::string kCannotWrite = "Error: Cannot write progs.dat\n";

const std::string kSettings =
    "MAX_SUICIDES = \"5\";\nUSER_MAP0 = \"dm4\";\nNUM_USER_MOTD_LINES = \"1\";\n"
    "USER_MOTD1_1 = \"Welcome\";\n";

// The skip reason for runs that the fault library cannot reach, "" otherwise.
std::string no_fault_library() {
  if (runs_under_runner())
    return "the fault library is preloaded into Linux processes; the program that "
           "VARNEL_RUNNER runs (wine) does not load it";
  return "";
}

// One stream call of the tool to fail: its kind and its number among the
// calls of that kind on the tool's two files. A transient fault fails that
// call alone; the calls after it succeed again.
struct Fault {
  const char* kind;  // READ, WRITE, SEEK, FLUSH or CLOSE
  long call;
  bool transient = false;
};

// Options that preload the fault library; `counts` names a file for the
// numbers of calls the run made. AddressSanitizer wants its runtime first in
// the list of libraries; the fault library defines none of the functions it
// intercepts for itself (no allocation), so that check is turned off.
RunOptions with_fault(const Fault* fault, const std::string& counts = "") {
  std::string shim = VARNEL_FAULT_SHIM;  // the build's own
  std::string asan = tool_from_env("ASAN_OPTIONS");
  RunOptions options;
  options.environment = {"LD_PRELOAD=" + shim, "ASAN_OPTIONS=" + asan + (asan.empty() ? "" : ":") +
                                                   "verify_asan_link_order=0"};
  if (fault != nullptr)
    options.environment.push_back("VARNEL_FAULT_" + std::string(fault->kind) + "=" +
                                  std::to_string(fault->call));
  if (fault != nullptr && fault->transient)
    options.environment.push_back("VARNEL_FAULT_TRANSIENT=1");
  if (!counts.empty()) options.environment.push_back("VARNEL_FAULT_COUNTS=" + counts);
  return options;
}

// The stream calls a run made on the tool's two files.
struct Counts {
  long read, write, seek, flush, close;
  bool operator==(const Counts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Counts& c) {
  return out << "read " << c.read << " write " << c.write << " seek " << c.seek << " flush "
             << c.flush << " close " << c.close;
}

Counts read_counts(const std::string& path) {
  Bytes bytes = read_file(path);
  std::string text(bytes.begin(), bytes.end());
  Counts c{};
  if (std::sscanf(text.c_str(), "read %ld write %ld seek %ld flush %ld close %ld", &c.read,
                  &c.write, &c.seek, &c.flush, &c.close) != 5)
    throw std::runtime_error("bad counts: " + text);
  return c;
}

// A game directory holding both files.
struct Game {
  TempDir dir;
  Bytes progs;
  explicit Game(Bytes bytes, const std::string& settings = kSettings) : progs(std::move(bytes)) {
    write_file(dir.file("progs.dat"), progs);
    write_file(dir.file("userdefs.cfg"), settings);
  }
  void restore() const { write_file(dir.file("progs.dat"), progs); }
  Bytes now() const { return read_file(dir.file("progs.dat")); }
};

// A failed write may have stored some of the new bytes, each at its own
// offset, and nothing else: the file keeps its length, and each of its bytes
// is the one read or the one a clean run writes there. A byte stored at the
// wrong offset could move a marker and make the file unusable.
bool bytes_in_place(const Bytes& before, const Bytes& clean, const Bytes& after) {
  if (after.size() != before.size() || clean.size() != before.size()) return false;
  for (std::size_t i = 0; i < after.size(); ++i)
    if (after[i] != before[i] && after[i] != clean[i]) return false;
  return true;
}

// The calls of a clean run in `game`, which must complete; `clean` receives
// the bytes it leaves, and progs.dat is put back as it was.
Counts counted_run(const Game& game, Bytes* clean = nullptr) {
  std::string counts = game.dir.path + ".counts";
  RunResult result = run_varnel(game.dir.path, with_fault(nullptr, counts));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kSuccess);
  Counts c = read_counts(counts);
  std::remove(counts.c_str());
  if (clean != nullptr) *clean = game.now();
  game.restore();
  return c;
}

Bytes longer_than_bound() {
  Progs small = complete_progs(3000);
  Bytes large = filler(kBound + 3616, 5);
  std::copy(small.bytes.begin(), small.bytes.end(), large.begin());
  return large;
}

struct Case {
  const char* name;
  const Bytes& progs;
  Fault fault;
  int status;
  std::string out, err;
  bool progs_kept;  // byte for byte; else bytes_in_place
};

void check(const Case& c) {
  Game game(c.progs);
  Bytes clean;
  counted_run(game, &clean);
  RunResult result = run_varnel(game.dir.path, with_fault(&c.fault));
  EXPECT_EQ(result.status, c.status) << c.name;
  EXPECT_EQ(result.out, c.out) << c.name;
  EXPECT_EQ(result.err, c.err) << c.name;
  if (c.progs_kept) {
    EXPECT_EQ(game.now(), c.progs) << c.name;
  } else {
    EXPECT_TRUE(bytes_in_place(c.progs, clean, game.now())) << c.name;
  }
}

TEST(Faults, ReadErrorsNameTheFileAndLeaveProgsDatUnchanged) {
  if (std::string why = no_fault_library(); !why.empty()) GTEST_SKIP() << why;
  const Bytes small = complete_progs(3000).bytes, large = longer_than_bound();
  // The call that meets the end of each file: one behind its last byte.
  const long progs_end = 3001, user_end = progs_end + static_cast<long>(kSettings.size()) + 1;
  const std::string read_progs = kBanner + kReadProgs, read_user = read_progs + kReadUser;
  const Case cases[] = {
      {"first byte of progs.dat", small, {"READ", 1}, 1, read_progs, kCannotReadProgs, true},
      {"middle of progs.dat", small, {"READ", 1500}, 1, read_progs, kCannotReadProgs, true},
      {"end of progs.dat", small, {"READ", progs_end}, 1, read_progs, kCannotReadProgs, true},
      {"last byte read of a longer progs.dat",
       large,
       {"READ", kBound},
       1,
       read_progs,
       kCannotReadProgs,
       true},
      {"first byte of userdefs.cfg",
       small,
       {"READ", progs_end + 1},
       1,
       read_user,
       kCannotReadUser,
       true},
      {"end of userdefs.cfg", small, {"READ", user_end}, 1, read_user, kCannotReadUser, true},
  };
  for (const Case& c : cases) check(c);
}

TEST(Faults, WriteErrorsEndTheRunWithoutDone) {
  if (std::string why = no_fault_library(); !why.empty()) GTEST_SKIP() << why;
  const Bytes small = complete_progs(3000).bytes, large = longer_than_bound();
  const Case cases[] = {
      // Nothing is written after a failed repositioning.
      {"repositioning", small, {"SEEK", 1}, 1, kWriting, kCannotWrite, true},
      {"first byte", small, {"WRITE", 1}, 1, kWriting, kCannotWrite, false},
      {"middle byte", small, {"WRITE", 1500}, 1, kWriting, kCannotWrite, false},
      {"last byte", small, {"WRITE", 3000}, 1, kWriting, kCannotWrite, false},
      {"byte behind a full buffer of a longer file",
       large,
       {"WRITE", 5000},
       1,
       kWriting,
       kCannotWrite,
       false},
      {"last byte of a longer file", large, {"WRITE", kBound}, 1, kWriting, kCannotWrite, false},
      // The writes after a failed one would succeed, at the wrong offsets.
      {"middle byte, once", small, {"WRITE", 1500, true}, 1, kWriting, kCannotWrite, false},
      {"byte of a longer file, once",
       large,
       {"WRITE", 5000, true},
       1,
       kWriting,
       kCannotWrite,
       false},
      {"repositioning, once", small, {"SEEK", 1, true}, 1, kWriting, kCannotWrite, true},
      {"flush, once", large, {"FLUSH", 1, true}, 1, kWriting, kCannotWrite, false},
      {"flush", small, {"FLUSH", 1}, 1, kWriting, kCannotWrite, false},
      {"flush of a longer file", large, {"FLUSH", 1}, 1, kWriting, kCannotWrite, false},
      {"close of progs.dat", small, {"CLOSE", 2}, 1, kWriting, kCannotWrite, false},
  };
  for (const Case& c : cases) check(c);
}

TEST(Faults, LongerFilesAreReadAndWrittenOnlyToTheBound) {
  if (std::string why = no_fault_library(); !why.empty()) GTEST_SKIP() << why;
  // A comment that runs past the bound: the settings text ends inside it.
  Game game(longer_than_bound(), "//" + std::string(kBound + 600, 'x'));
  const long bound = static_cast<long>(kBound);
  EXPECT_EQ(counted_run(game), (Counts{bound + bound, bound, 1, 1, 2}));
}

TEST(Faults, FailedCloseOfUserdefsIsNoError) {
  if (std::string why = no_fault_library(); !why.empty()) GTEST_SKIP() << why;
  // userdefs.cfg is only read, so its close can lose nothing: the run ends as
  // a clean one does.
  Game game(complete_progs(3000).bytes);
  Bytes clean;
  counted_run(game, &clean);
  Fault fault{"CLOSE", 1};
  RunResult result = run_varnel(game.dir.path, with_fault(&fault));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kSuccess);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(game.now(), clean);
}

TEST(Faults, SpecialFileThatFailsItsFirstRead) {
  if (runs_under_runner())
    GTEST_SKIP() << "/proc/self/mem is the memory of the Linux process that opens it, here "
                    "the runner's, not the tool's";
  // Opened for update, the tool's own memory fails a read at offset 0 with EIO.
  const Bytes small = complete_progs(3000).bytes;
  struct Special {
    const char* name;
    std::string out, err;
  } cases[] = {
      {"progs.dat", kBanner + kReadProgs, kCannotReadProgs},
      {"userdefs.cfg", kBanner + kReadProgs + kReadUser, kCannotReadUser},
  };
  for (const Special& c : cases) {
    Game game(small);
    std::remove(game.dir.file(c.name).c_str());
    ASSERT_EQ(symlink("/proc/self/mem", game.dir.file(c.name).c_str()), 0);
    RunResult result = run_varnel(game.dir.path);
    EXPECT_EQ(result.status, 1) << c.name;
    EXPECT_EQ(result.out, c.out) << c.name;
    EXPECT_EQ(result.err, c.err) << c.name;
    if (std::string(c.name) != "progs.dat") {
      EXPECT_EQ(game.now(), small) << c.name;
    }
  }
}

// The sweep: a clean run's calls are counted, then each one is failed in turn.
// The fixture is the smallest complete progs.dat and a short userdefs.cfg, so
// that every call can be failed in a few seconds.
class FaultSweep : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string why = no_fault_library(); !why.empty()) GTEST_SKIP() << why;
    clean = counted_run(game, &written);
    // Each byte is read once, and end of input once per file; each byte is
    // written once.
    const long progs = static_cast<long>(game.progs.size());
    ASSERT_EQ(clean, (Counts{progs + 1 + static_cast<long>(kSettings.size()) + 1, progs, 1, 1, 2}));
  }

  // Fails `call` of `kind`; false after the first run that breaks a promise.
  bool fails_with(Fault fault, const std::string& out, const std::string& err, bool progs_kept) {
    RunResult result = run_varnel(game.dir.path, with_fault(&fault));
    Bytes after = game.now();
    std::string at = std::string(fault.kind) + " " + std::to_string(fault.call);
    EXPECT_EQ(result.status, 1) << at;
    EXPECT_EQ(result.out, out) << at;
    EXPECT_EQ(result.err, err) << at;
    if (progs_kept) {
      EXPECT_EQ(after, game.progs) << at;
    } else {
      EXPECT_TRUE(bytes_in_place(game.progs, written, after)) << at;
    }
    if (after != game.progs) game.restore();
    ++runs;
    return !HasFailure();
  }

  void TearDown() override {
    if (runs > 0) {
      auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
      RecordProperty("faults_injected", std::to_string(runs));
      std::printf("%ld faults injected in %.1f s\n", runs, seconds.count());
    }
  }

  Game game{complete_progs(1700, 8, 1).bytes};
  Counts clean{};
  Bytes written;  // progs.dat after the clean run
  long runs = 0;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

TEST_F(FaultSweep, EveryReadCall) {
  const long progs_reads = static_cast<long>(game.progs.size()) + 1;
  for (long n = 1; n <= clean.read; ++n) {
    bool in_progs = n <= progs_reads;
    if (!fails_with({"READ", n}, kBanner + kReadProgs + (in_progs ? "" : kReadUser),
                    in_progs ? kCannotReadProgs : kCannotReadUser, true))
      break;
  }
}

// Each write fails once, so that the run could go on writing behind it.
TEST_F(FaultSweep, EveryWriteCall) {
  for (long n = 1; n <= clean.write; ++n)
    if (!fails_with({"WRITE", n, true}, kWriting, kCannotWrite, false)) break;
}

}  // namespace
