// A file-size limit below what a run writes (ulimit -f, as some hosting panels
// set it), through the real binary: the run refuses before the first byte of
// progs.dat and says so, where the system would otherwise end it half way
// through its write; a limit at or above the bytes written changes nothing,
// and a dry run and a check, which write no file, never mind the limit.
#include <gtest/gtest.h>

#include <string>

#include "game_dir.h"
#include "plain_run.h"
#include "progs_builder.h"
#include "run_tool.h"
#include "tool_messages.h"

namespace {

RunOptions limited(long long limit, std::vector<std::string> args = {}) {
  RunOptions options;
  options.args = std::move(args);
  options.file_size_limit = limit;
  return options;
}

TEST(SizeLimit, ARunThatTheLimitWouldCutShortWritesNothing) {
  if (runs_under_runner() && !runner_runs_linux()) GTEST_SKIP() << "Windows has no file-size limit";
  const struct {
    const char* name;
    std::size_t size;
    long long written;  // the bytes a run writes: the file's, at most 16384
  } files[] = {{"a short progs.dat", 3000, 3000}, {"a long progs.dat", 20000, 16384}};
  for (const auto& file : files) {
    const Bytes progs = progs_of(file.size);
    Game clean(progs, kSettings);
    ASSERT_EQ(clean.run().out, kSuccess);
    const Bytes written = clean.progs_now();
    for (long long limit : {file.written / 2, file.written - 1, file.written, file.written + 1}) {
      SCOPED_TRACE(std::string(file.name) + ", a limit of " + std::to_string(limit) + " bytes");
      Game game(progs, kSettings);
      RunResult result = game.run_with(limited(limit));
      if (limit < file.written) {
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, kWriting);
        EXPECT_EQ(result.err, "Error: Cannot write progs.dat\n");
        EXPECT_EQ(game.progs_untouched(), "");
      } else {
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, kSuccess);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(game.progs_now(), written);
      }
      // Neither a dry run nor a check writes a file. (Over the file the run
      // wrote, so that the dry run's report stays short: its output goes to
      // a file here, which the limit bounds too.)
      for (const char* mode : {"-n", "--check"}) {
        Game other(written, kSettings);
        RunResult unlimited = other.run({mode});
        RunResult shown = other.run_with(limited(limit, {mode}));
        EXPECT_EQ(shown.status, 0) << mode;
        EXPECT_EQ(shown.out, unlimited.out) << mode;
        EXPECT_EQ(shown.err, "") << mode;
        EXPECT_EQ(other.progs_untouched(), "") << mode;
      }
    }
  }
}

// Output past the limit is output that cannot be written, not the end of the
// process: varnel-slots says so, with status 1.
TEST(SizeLimit, OutputPastTheLimitCannotBeWritten) {
  if (runs_under_runner() && !runner_runs_linux()) GTEST_SKIP() << "Windows has no file-size limit";
  Game game(progs_of(3000), kSettings);
  RunOptions options = limited(100);
  options.binary_variable = "VARNEL_SLOTS_BIN";
  RunResult result = game.run_with(options);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "Error: Cannot write standard output\n");
  EXPECT_EQ(game.progs_untouched(), "");
}

}  // namespace
