// varnel --dry-run against the run itself: a failing case fails alike in both
// and the dry run leaves progs.dat untouched; a dry run over the file a run
// has just written, with the same userdefs.cfg, lists no slot; with
// --exit-code its status tells whether a run would change a slot. What a dry
// run lists is held to the golden game directories (golden_test.cpp).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game_dir.h"
#include "golden.h"
#include "progs_builder.h"
#include "run_tool.h"
#include "tool_messages.h"

namespace {

TEST(DryRun, FailsWhereTheRunFails) {
  Progs plain = complete_progs();
  Progs s_in_front = complete_progs();
  s_in_front.bytes[s_in_front.offset_of("USER_MOTD4_2") - 1] = 's';
  Progs incomplete = complete_progs();
  incomplete.bytes[incomplete.offset_of("USER_MOTD5_6") + 41] = 'X';  // its marker letter
  const std::string forty =
      "NUM_USER_MOTD_LINES = \"1\";\nUSER_MOTD1_1 = \"" + std::string(40, 'x') + "\";\n";
  const struct {
    const char* name;
    std::optional<Bytes> progs;
    std::optional<std::string> settings;
  } cases[] = {
      {"a syntax error", plain.bytes, "USER_MAP1 = \"dm1\" ;\n"},
      {"a bad line count", plain.bytes, "NUM_USER_MOTD_LINES = \"7\";\n"},
      {"a 40-character line", plain.bytes, forty},
      {"a value that would make a marker", s_in_front.bytes,
       "NUM_USER_MOTD_LINES = \"1\";\nUSER_MOTD1_2 = \"tag team tonight\";\n"},
      {"a slot missing", incomplete.bytes, ""},
      {"no userdefs.cfg", plain.bytes, std::nullopt},
      {"no progs.dat", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Game for_real(c.progs, c.settings), for_show(c.progs, c.settings);
    RunResult run = for_real.run();
    RunResult shown = for_show.run({"--dry-run"});
    ASSERT_EQ(run.status, 1);
    EXPECT_EQ(shown.status, 1);
    EXPECT_EQ(shown.out, run.out);  // the same progress lines up to the same error
    EXPECT_EQ(shown.err, run.err);
    EXPECT_EQ(for_real.progs_untouched(), "");
    EXPECT_EQ(for_show.progs_untouched(), "");
  }
}

// Over each golden directory whose run completes, the file that run leaves.
TEST(DryRun, ListsNoSlotAfterTheRunWithTheSameSettings) {
  for (const std::string& name : golden_names()) {
    const GoldenDir golden = read_golden(name);
    if (!golden.after) continue;
    SCOPED_TRACE(name);
    Game game(*golden.after, golden.settings);
    RunResult again = game.run({"-n"});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, kReading + "No slot would change; nothing written.\n");
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(game.progs_untouched(), "");
  }
}

TEST(DryRun, OneChangeIsCountedInTheSingular) {
  Game game(complete_progs().bytes, "USER_MAP1 = \"dm1\";\n");
  // After this run every slot but map 1 holds what a run with "dm2" leaves.
  ASSERT_EQ(game.run().status, 0);
  const Bytes after = game.progs_now();
  Game again(after, "USER_MAP1 = \"dm2\";\n");
  RunResult shown = again.run({"-n"});
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.out, kReading +
                           "USER_MAP1             148 15  \"dm1\" -> \"dm2\"\n"
                           "1 slot would change; nothing written.\n");
  EXPECT_EQ(again.progs_untouched(), "");
}

// --exit-code, either side of -n or --dry-run: the dry run's own output, and
// status 0 when no slot would change, 2 when some would, 1 on an error, with
// progs.dat untouched in every case.
TEST(DryRun, TheExitCodeTellsWhetherARunWouldChangeASlot) {
  const std::string dm1 = "USER_MAP1 = \"dm1\";\n";
  const std::string dm2 = "USER_MAP1 = \"dm2\";\n";
  Game first(complete_progs().bytes, dm1);
  ASSERT_EQ(first.run().status, 0);
  const Bytes after_dm1 = first.progs_now();
  const std::string one_change = kReading +
                                 "USER_MAP1             148 15  \"dm1\" -> \"dm2\"\n"
                                 "1 slot would change; nothing written.\n";
  const std::string none = kReading + "No slot would change; nothing written.\n";
  const struct {
    const char* name;
    std::optional<Bytes> progs;
    std::optional<std::string> settings;
    int status;
    std::optional<std::string> out;  // std::nullopt: as the plain dry run's
  } cases[] = {
      {"a first run", complete_progs().bytes, dm1, 2, std::nullopt},
      {"after a run with the same settings", after_dm1, dm1, 0, none},
      {"after a run, one value changed", after_dm1, dm2, 2, one_change},
      {"a bad userdefs.cfg", complete_progs().bytes, "USER_MAP1 = \"dm1\" ;\n", 1, std::nullopt},
      {"a bad userdefs.cfg after a run", after_dm1, "USER_MAP1 = \"dm1\n", 1, std::nullopt},
      {"no userdefs.cfg", after_dm1, std::nullopt, 1, std::nullopt},
      {"no progs.dat", std::nullopt, dm1, 1, std::nullopt},
  };
  const std::vector<std::string> orders[] = {
      {"-n", "--exit-code"},
      {"--exit-code", "-n"},
      {"--dry-run", "--exit-code"},
      {"--exit-code", "--dry-run"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Game plain(c.progs, c.settings);
    const RunResult shown = plain.run({"-n"});
    EXPECT_EQ(shown.status, c.status == 1 ? 1 : 0);
    if (c.out) {
      EXPECT_EQ(shown.out, *c.out);
    }
    if (c.status == 2) {  // its closing line counts the slots that would change
      const std::string closing = shown.out.substr(shown.out.rfind('\n', shown.out.size() - 2) + 1);
      EXPECT_TRUE(closing != "No slot would change; nothing written.\n" &&
                  closing.ends_with(" would change; nothing written.\n"))
          << shown.out;
    }
    for (const auto& args : orders) {
      SCOPED_TRACE(args[0] + " " + args[1]);
      Game game(c.progs, c.settings);
      const RunResult result = game.run(args);
      EXPECT_EQ(result.status, c.status);
      EXPECT_EQ(result.out, shown.out);
      EXPECT_EQ(result.err, shown.err);
      if (c.status == 1) {
        EXPECT_TRUE(result.err.starts_with("Error: ")) << result.err;
      }
      if (c.progs) {
        EXPECT_EQ(game.progs_untouched(), "");
      }
    }
  }
}

}  // namespace
