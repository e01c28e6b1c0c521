// The whole run through the real binary: output, status and the bytes of
// progs.dat for runs that fail before the settings and runs that complete.
// What a run stores in each slot is held to the golden game directories
// (golden_test.cpp).
#include <gtest/gtest.h>

#include <optional>

#include "game_dir.h"
#include "progs_builder.h"
#include "run_tool.h"
#include "tool_messages.h"

namespace {

// `complete` with the marker of row 5, variant 6 moved so that its letter is
// at `letter`, in a file longer than the 16384 bytes read.
Bytes last_marker_at(const Bytes& complete, std::size_t letter) {
  Bytes bytes = filler(16384 + 400, 9);
  Bytes front = without(complete, "mtag56");
  std::copy(front.begin(), front.end(), bytes.begin());
  lay_bytes(bytes, letter, "mtag56");
  return bytes;
}

TEST(Run, FailingRunsLeaveProgsDatUnchanged) {
  Bytes complete = complete_progs().bytes;
  // "mtag" ends at the bound; its row and variant digits are never read.
  Bytes digits_past_bound = last_marker_at(complete, 16384 - 4);
  const struct {
    const char* name;
    std::optional<Bytes> progs;
    std::optional<std::string> settings;
    bool combined;  // both streams into one file
    std::string out, err;
  } cases[] = {
      {"no progs.dat", std::nullopt, "", false, kBanner, "Error: Cannot open progs.dat\n"},
      {"slot of row 5 variant 6 missing", without(complete, "mtag56"), "", false,
       kBanner + kReadProgs, kVersionError},
      {"empty progs.dat", Bytes{}, "", false, kBanner + kReadProgs, kVersionError},
      {"slot missing and no userdefs.cfg", without(complete, "stag"), std::nullopt, false,
       kBanner + kReadProgs, kVersionError},
      {"no userdefs.cfg", complete, std::nullopt, false, kBanner + kReadProgs,
       "Error: Cannot open userdefs.cfg\n"},
      {"both streams into one file", complete, std::nullopt, true,
       kBanner + kReadProgs + "Error: Cannot open userdefs.cfg\n", ""},
      {"version message last in one file", Bytes(50, 0xFF), "", true,
       kBanner + kReadProgs + kVersionError, ""},
      {"digits of the last marker past the first 16384 bytes", digits_past_bound, "", false,
       kBanner + kReadProgs, kVersionError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Game game(c.progs, c.settings);
    RunOptions options;
    options.combined = c.combined;
    RunResult result = game.run_with(options);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(game.progs_untouched(), "");
    EXPECT_EQ(game.settings_untouched(), "");
  }
}

TEST(Run, CompletedRunPrintsFiveLinesAndKeepsTheFileLength) {
  Progs small = complete_progs(3000);
  Bytes large = filler(16384 + 5000, 3);
  std::copy(small.bytes.begin(), small.bytes.end(), large.begin());
  const struct {
    const char* name;
    Bytes progs;
  } cases[] = {
      {"short file", small.bytes},
      {"longer than the bound", large},
      {"last marker ends at the bound", last_marker_at(small.bytes, 16384 - 6)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Game game(c.progs, "");
    RunResult result = game.run();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, kSuccess);
    EXPECT_EQ(result.err, "");
    Bytes after = game.progs_now();
    ASSERT_EQ(after.size(), c.progs.size());
    // Bytes past the bound are never touched.
    std::size_t bound = std::min<std::size_t>(after.size(), 16384);
    EXPECT_TRUE(std::equal(after.begin() + bound, after.end(), c.progs.begin() + bound));
    EXPECT_EQ(game.settings_untouched(), "");
  }
}

}  // namespace

namespace {

// A userdefs.cfg read while a copy onto it fills it: the bytes written so far
// are the whole file to the run. Empty, or cut between two statements, it
// completes, and every slot whose statement was not yet written gets its
// default; cut inside a statement, it fails on that statement, with
// progs.dat left as it was.
TEST(Run, ASettingsFileReadWhileACopyFillsIt) {
  const std::string full =
      "MAX_SUICIDES = \"5\";\nUSER_MAP0 = \"dm1\";\nNUM_USER_MOTD_LINES = \"1\";\n"
      "USER_MOTD1_1 = \"Welcome\";\n";
  const struct {
    const char* name;
    std::size_t length;    // of the file written so far
    std::string err;       // of the run; "" when it completes
    std::string settings;  // then read back from progs.dat, behind the comment
  } cases[] = {
      {"empty", 0, "", "NUM_USER_MOTD_LINES = \"0\";\n"},
      {"cut between statements", full.find("NUM_USER"), "",
       "MAX_SUICIDES = \"5\";\nNUM_USER_MOTD_LINES = \"0\";\nUSER_MAP0 = \"dm1\";\n"},
      {"cut inside a name", full.find("MOTD_LINES"), "Error: Unknown user var at line 3\n", ""},
      {"cut inside a value", full.find("Welc") + 3, "Error: String too long at line 4\n", ""},
      {"cut behind a value's closing quote", full.size() - 2, "Error: Expected ';' at line 4\n",
       ""},
      {"whole", full.size(), "",
       "MAX_SUICIDES = \"5\";\nNUM_USER_MOTD_LINES = \"1\";\nUSER_MAP0 = \"dm1\";\n"
       "USER_MOTD1_1 = \"Welcome\";\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Game game(complete_progs().bytes, full.substr(0, c.length));
    RunResult run = game.run();
    EXPECT_EQ(run.err, c.err);
    if (!c.err.empty()) {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(game.progs_untouched(), "");
      continue;
    }
    EXPECT_EQ(run.status, 0);
    RunResult back = game.slots({"--settings"});
    EXPECT_EQ(back.out, "// settings read from progs.dat by varnel-slots\n" + c.settings);
  }
}

}  // namespace
