// The golden game directories of tests/golden/ end to end: in each, every
// command gives exactly the transcript recorded for it, the run leaves exactly
// the bytes of after.dat (or, where it fails, progs.dat untouched), and no
// other command writes a file.
#include "golden.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_dir.h"
#include "image_diff.h"

namespace {

// Each command of a golden directory, the name of its transcript, and whether
// it runs on after.dat rather than on progs.dat.
struct Command {
  const char* transcript;
  const char* shown;  // as the transcript's first line gives it
  const char* program;
  std::vector<std::string> args;
  bool on_after;
};
const Command kCommands[] = {
    {"run", "varnel", "VARNEL_BIN", {}, false},
    {"dry-run", "varnel -n", "VARNEL_BIN", {"-n"}, false},
    {"check", "varnel --check", "VARNEL_BIN", {"--check"}, false},
    {"messages", "varnel --messages", "VARNEL_BIN", {"--messages"}, false},
    {"slots", "varnel-slots", "VARNEL_SLOTS_BIN", {}, false},
    {"settings", "varnel-slots --settings", "VARNEL_SLOTS_BIN", {"--settings"}, false},
    {"slots-after", "varnel-slots", "VARNEL_SLOTS_BIN", {}, true},
    {"settings-after", "varnel-slots --settings", "VARNEL_SLOTS_BIN", {"--settings"}, true},
    {"messages-after", "varnel-slots --messages", "VARNEL_SLOTS_BIN", {"--messages"}, true},
};

class Golden : public testing::TestWithParam<std::string> {};

TEST_P(Golden, EveryCommandGivesItsTranscript) {
  const GoldenDir golden = read_golden(GetParam());
  for (const Command& command : kCommands) {
    SCOPED_TRACE(golden.name + "/" + command.transcript + ".txt");
    std::optional<Transcript> expected = golden.transcript(command.transcript);
    if (command.on_after) {
      ASSERT_EQ(expected.has_value(), golden.after.has_value())
          << command.transcript << ".txt belongs with after.dat";
      if (!expected) continue;
    }
    ASSERT_TRUE(expected) << "no transcript";
    ASSERT_EQ(expected->command, command.shown);
    Game game(command.on_after ? *golden.after : golden.progs, golden.settings);
    RunOptions options;
    options.binary_variable = command.program;
    options.args = command.args;
    RunResult result = game.run_with(options);
    EXPECT_EQ(result.status, expected->status);
    EXPECT_EQ(result.out, expected->out);
    EXPECT_EQ(result.err, expected->err);
    EXPECT_EQ(game.settings_untouched(), "");
    if (std::string(command.transcript) == "run" && golden.after) {
      EXPECT_EQ(image_difference(game.progs_now(), *golden.after, golden.places), "");
    } else {
      EXPECT_EQ(game.progs_untouched(), "");
    }
  }
}

// What varnel --messages shows before the run, varnel-slots --messages shows
// in the file the run left, byte for byte, in each directory where the run
// completes.
TEST(GoldenMessages, TheMessagesAfterTheRunAreThoseShownBeforeIt) {
  int completed = 0;
  for (const std::string& name : golden_names()) {
    SCOPED_TRACE(name);
    const GoldenDir golden = read_golden(name);
    if (!golden.after) continue;
    ++completed;
    std::optional<Transcript> before = golden.transcript("messages");
    std::optional<Transcript> after = golden.transcript("messages-after");
    ASSERT_TRUE(before && after);
    EXPECT_EQ(after->status, 0);
    EXPECT_EQ(after->out, before->out);
  }
  EXPECT_GT(completed, 0) << "no golden directory holds a completed run";
}

// The layout text tells where the slots lie; the image must hold, right behind
// each slot, the marker text it gives, so that it can be trusted to name a slot.
TEST_P(Golden, TheLayoutTextMatchesTheImage) {
  const GoldenDir golden = read_golden(GetParam());
  ASSERT_EQ(golden.places.size(), kSlotsDocumented);
  for (const SlotPlace& slot : golden.places) {
    std::size_t marker = std::min(slot.offset + slot.holds + 1, golden.progs.size());
    std::size_t end = std::min(marker + slot.marker.size(), golden.progs.size());
    EXPECT_EQ(std::string(golden.progs.begin() + marker, golden.progs.begin() + end), slot.marker)
        << slot.variable << " at " << slot.offset;
  }
}

std::string test_name(const testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name)
    if (c == '-') c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Dirs, Golden, testing::ValuesIn(golden_names()), test_name);

}  // namespace
