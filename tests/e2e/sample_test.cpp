// The sample game directory: examples/userdefs.cfg sets every variable and
// runs cleanly against the sample progs.dat, again and again.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

#include "progs_builder.h"
#include "run_tool.h"
#include "tool_messages.h"

namespace {

std::string sample_settings() {
  Bytes bytes = read_file(VARNEL_SOURCE_DIR "/examples/userdefs.cfg");
  return std::string(bytes.begin(), bytes.end());
}

// Each variable of the sample and its value with the escapes resolved.
std::map<std::string, std::string> assignments(const std::string& text) {
  std::map<std::string, std::string> values;
  static const std::regex statement(R"re(([A-Z0-9_]+) *= *"((?:[^"\\]|\\.)*)";)re");
  for (std::sregex_iterator it(text.begin(), text.end(), statement), end; it != end; ++it)
    values[(*it)[1]] = std::regex_replace((*it)[2].str(), std::regex(R"(\\(.))"), "$1");
  return values;
}

TEST(Sample, SetsEveryVariableAndRunsCleanlyAgainAndAgain) {
  std::string settings = sample_settings();
  std::map<std::string, std::string> values = assignments(settings);
  for (const SlotInfo& slot : kSlots) EXPECT_EQ(values.count(slot.variable), 1u) << slot.variable;
  ASSERT_EQ(values["NUM_USER_MOTD_LINES"], "5") << "the expected rows below assume all five";

  TempDir dir;
  Progs progs = sample_progs();
  write_file(dir.file("progs.dat"), progs.bytes);
  write_file(dir.file("userdefs.cfg"), settings);
  RunResult first = run_varnel(dir.path);
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.out, kSuccess);
  EXPECT_EQ(first.err, "");

  Bytes after = read_file(dir.file("progs.dat"));
  ASSERT_EQ(after.size(), progs.bytes.size());
  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
    const SlotInfo& info = kSlots[slot];
    std::string expected = values[info.variable] + (row_of(slot) > 0 ? "\n" : "");
    EXPECT_EQ(text_at(after, progs.offsets[slot], info.capacity), expected) << info.variable;
  }

  RunResult second = run_varnel(dir.path);
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(second.err, "");
  EXPECT_EQ(read_file(dir.file("progs.dat")), after);
}

}  // namespace
