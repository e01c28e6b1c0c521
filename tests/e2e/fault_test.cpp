// Real I/O faults on progs.dat and userdefs.cfg through the real binary: a
// preloaded library fails a chosen call that the tool's streams make to a
// file, or a flush of standard output. A read fault leaves
// progs.dat untouched; a write fault ends the run without "Done." and leaves
// every byte of progs.dat at its own offset.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fault_library.h"
#include "game_dir.h"
#include "plain_run.h"
#include "progs_builder.h"
#include "run_tool.h"
#include "tool_messages.h"

namespace {

// The calls of a clean run in `game`, which must complete; `clean` receives
// the bytes it leaves, and progs.dat is put back as it was.
std::vector<Call> logged_run(Game& game, Bytes& clean) {
  std::string log = game.path() + ".log";
  RunResult result = game.run_with(with_fault(0, log));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kSuccess);
  std::vector<Call> calls = read_log(log);
  std::remove(log.c_str());
  clean = game.progs_now();
  game.put_progs(game.progs());
  return calls;
}

// "" when `after` holds the bytes of the clean run up to some offset and the
// bytes read behind it, the file's length kept; else where it does not. So
// every byte is at its own offset, and every marker in place.
std::string written_in_place(const Bytes& before, const Bytes& clean, const Bytes& after) {
  if (after.size() != before.size()) return "the file's length changed";
  std::size_t k = 0;
  while (k < after.size() && after[k] == clean[k]) ++k;
  while (k < after.size() && after[k] == before[k]) ++k;
  return k == after.size() ? "" : "offset " + std::to_string(k) + " holds a byte out of place";
}

// The sweep: a clean run's calls are logged, then each one is failed in turn,
// in game directories whose files the streams read and write in one call or
// in several.
TEST(FaultSweep, EveryCallFailsInTurn) {
  if (std::string why = no_fault_library(); !why.empty()) GTEST_SKIP() << why;
  const struct {
    const char* name;
    Bytes progs;
    std::string settings;
  } games[] = {
      {"short files", progs_of(1700), kSettings},
      {"a progs.dat written in two blocks", progs_of(5000), kSettings},
      {"both files longer than the bound", progs_of(16384 + 3616),
       kSettings + "// " + std::string(16384, 'x')},
  };
  for (const auto& g : games) {
    SCOPED_TRACE(g.name);
    Game game(g.progs, g.settings);
    Bytes clean;
    std::vector<Call> calls = logged_run(game, clean);
    ASSERT_FALSE(calls.empty());
    long read_progs = 0, read_user = 0, written = 0;
    for (const Call& call : calls) {
      if (call.kind == "read") (call.file == "progs.dat" ? read_progs : read_user) += call.bytes;
      if (call.kind == "write") written += call.bytes;
    }
    // The bound holds on the files themselves: no byte past it is read or written.
    const long bound = 16384;
    EXPECT_EQ(read_progs, std::min(bound, static_cast<long>(g.progs.size())));
    EXPECT_EQ(read_user, std::min(bound, static_cast<long>(g.settings.size())));
    EXPECT_EQ(written, read_progs);

    for (std::size_t n = 1; n <= calls.size(); ++n) {
      const Call& call = calls[n - 1];
      SCOPED_TRACE("call " + std::to_string(n) + ": " + call.kind + " " + call.file);
      RunResult result = game.run_with(with_fault(static_cast<long>(n)));
      std::string changes = game.progs_untouched();
      bool on_progs = call.file == "progs.dat";
      if (call.kind == "open") {
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, on_progs ? kBanner : kBanner + kReadProgs);
        EXPECT_EQ(result.err, "Error: Cannot open " + call.file + "\n");
        EXPECT_EQ(changes, "");
      } else if (call.kind == "read") {
        // Nothing has been written: progs.dat keeps its bytes and its time.
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, on_progs ? kBanner + kReadProgs : kReading);
        EXPECT_EQ(result.err, "Error: Cannot read " + call.file + "\n");
        EXPECT_EQ(changes, "");
      } else if (on_progs) {
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, kWriting);
        EXPECT_EQ(result.err, "Error: Cannot write progs.dat\n");
        EXPECT_EQ(written_in_place(game.progs(), clean, game.progs_now()), "");
        // A failed repositioning comes before any byte is written.
        if (call.kind == "seek") {
          EXPECT_EQ(changes, "");
        }
      } else {
        // userdefs.cfg is only read: its close can lose nothing.
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, kSuccess);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(game.progs_now(), clean);
      }
      game.put_progs(game.progs());
      if (HasFailure()) return;
    }
  }
}

// Standard output that fails at a flush: before the write, progs.dat is not
// written; after the complete write, the run still fails, since "Done." may
// not have reached the operator.
TEST(Faults, OutputThatFailsAtAFlushFailsTheRun) {
  if (std::string why = no_fault_library(); !why.empty()) GTEST_SKIP() << why;
  Game game(progs_of(1700), kSettings);
  Bytes clean;
  logged_run(game, clean);
  const struct {
    long flush;
    const char* when;
    std::string out;
    bool written;
  } cases[] = {
      {1, "the flush before the write", kWriting, false},
      {2, "the flush of \"Done.\"", kSuccess, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    RunOptions options = with_fault(0);
    options.environment.push_back("VARNEL_FAULT_OUTPUT=" + std::to_string(c.flush));
    RunResult result = game.run_with(options);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, "Error: Cannot write standard output\n");
    if (c.written)
      EXPECT_EQ(game.progs_now(), clean);
    else
      EXPECT_EQ(game.progs_untouched(), "");
    game.put_progs(game.progs());
  }
}

}  // namespace
