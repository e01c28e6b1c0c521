// The sample game directory: examples/userdefs.cfg sets every variable and
// runs cleanly against the sample progs.dat, again and again.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

#include "progs_builder.h"
#include "run_tool.h"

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
  for (const SlotId& id : all_slots())
    EXPECT_EQ(values.count(variable_of(id)), 1u) << variable_of(id);
  ASSERT_EQ(values["NUM_USER_MOTD_LINES"], "5") << "the expected rows below assume all five";

  TempDir dir;
  Progs progs = sample_progs();
  write_file(dir.file("progs.dat"), progs.bytes);
  write_file(dir.file("userdefs.cfg"), settings);
  RunResult first = run_varnel(dir.path);
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.out,
            "*** Running varnel ***\nReading progs.dat...\nReading userdefs.cfg...\n"
            "Writing progs.dat...\nDone.\n");
  EXPECT_EQ(first.err, "");

  Bytes after = read_file(dir.file("progs.dat"));
  ASSERT_EQ(after.size(), progs.bytes.size());
  for (std::size_t i = 0; i < all_slots().size(); ++i) {
    const SlotId& id = all_slots()[i];
    std::string expected = values[variable_of(id)] + (id.letter == 'm' ? "\n" : "");
    EXPECT_EQ(text_at(after, progs.offsets[i], capacity_of(id)), expected) << variable_of(id);
  }

  RunResult second = run_varnel(dir.path);
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(second.err, "");
  EXPECT_EQ(read_file(dir.file("progs.dat")), after);
}

}  // namespace
