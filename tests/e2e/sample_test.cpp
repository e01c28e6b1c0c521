// The sample game directory: examples/userdefs.cfg is the settings file of the
// golden sample directory, sets every variable once, and runs cleanly against
// the sample progs.dat again and again.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

#include "game_dir.h"
#include "golden.h"
#include "image_diff.h"
#include "progs_builder.h"
#include "run_tool.h"
#include "tool_messages.h"

namespace {

// How often each variable is assigned in `text`.
std::map<std::string, int> assignments(const std::string& text) {
  std::map<std::string, int> counts;
  static const std::regex statement(R"re(([A-Z0-9_]+) *= *"((?:[^"\\]|\\.)*)";)re");
  for (std::sregex_iterator it(text.begin(), text.end(), statement), end; it != end; ++it)
    ++counts[(*it)[1]];
  return counts;
}

TEST(Sample, SetsEveryVariableAndRunsCleanlyAgainAndAgain) {
  const GoldenDir golden = read_golden("sample");
  Bytes sample = read_file(VARNEL_SOURCE_DIR "/examples/userdefs.cfg");
  ASSERT_EQ(std::string(sample.begin(), sample.end()), golden.settings)
      << "examples/userdefs.cfg is no longer the settings of tests/golden/sample: copy it there "
         "and record the golden directories again (docs/testing.md)";
  std::map<std::string, int> counts = assignments(golden.settings);
  for (const DocumentedSlot& slot : kDocumentedSlots)
    EXPECT_EQ(counts[slot.variable], 1) << slot.variable;

  ASSERT_TRUE(golden.after);
  Game game(golden.progs, golden.settings);
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    RunResult result = game.run();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, kSuccess);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(image_difference(game.progs_now(), *golden.after, golden.places), "");
  }
}

}  // namespace
