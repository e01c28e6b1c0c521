// A progs.dat whose slots overlap, through the real binary: a value written
// into one slot would land in another, so a run and a dry run refuse the file
// right after reading it, before userdefs.cfg is opened, and name the pair;
// slots that only touch are filled as any others.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game_dir.h"
#include "progs_builder.h"
#include "run_tool.h"
#include "tool_messages.h"

namespace {

// Where a slot of the documented list begins in a spaced file: 60 bytes a
// slot, in the documented order, so that each lies apart from the next.
std::size_t spot(const std::string& variable) { return spaced_offsets(60, 60)[slot_of(variable)]; }

// A file of 4096 filler bytes with every slot at its spot, but for the ones
// moved, which begin where given (their markers laid last), and the ones
// left out, which it lacks.
Progs spaced(const std::vector<SlotMove>& moved, const std::vector<std::string>& left_out = {}) {
  return laid_progs(filler(4096, 3), spaced_offsets(60, 60), moved, left_out);
}

const std::string kSettings = "USER_MAP4 = \"dm5\";\nUSER_MAP5 = \"abcdefghijkl\";\n";

std::string overlap(const std::string& a, const std::string& b) {
  return "Error: The slots of " + a + " and " + b + " overlap in progs.dat\n";
}

TEST(Overlap, AFileWhoseSlotsShareAByteIsRefusedBeforeItsSettings) {
  const struct {
    const char* name;
    Progs progs;
    std::optional<std::string> settings = kSettings;
    std::string err;
    std::string out = kBanner + kReadProgs;
  } cases[] = {
      // USER_MAP5's 16 bytes run 8 bytes into USER_MAP4's, its marker inside
      // them: the value of map 5 would leave map 4 holding "ijkl".
      {"a map's slot running into another's", spaced({{"USER_MAP5", spot("USER_MAP4") - 8}}),
       kSettings, overlap("USER_MAP4", "USER_MAP5")},
      {"a map marker inside a message slot", spaced({{"USER_MAP3", spot("USER_MOTD4_1") + 4}}),
       kSettings, overlap("USER_MAP3", "USER_MOTD4_1")},
      {"a \"stag\" inside a map slot", spaced({{"MAX_SUICIDES", spot("USER_MAP7") + 5}}), kSettings,
       overlap("MAX_SUICIDES", "USER_MAP7")},
      {"two message slots sharing bytes", spaced({{"USER_MOTD2_3", spot("USER_MOTD2_2") + 30}}),
       kSettings, overlap("USER_MOTD2_2", "USER_MOTD2_3")},
      // The last slot of the list overlaps the one before it: no pair is
      // left out of the search.
      {"the last slot of the list running into the one before",
       spaced({{"USER_MOTD5_6", spot("USER_MOTD5_5") + 20}}), kSettings,
       overlap("USER_MOTD5_5", "USER_MOTD5_6")},
      // One byte shared, the last of a marker: a slot reaches to the end of
      // its marker, past its characters and its zero. A map's slot is 16
      // bytes and "ltag4" 5, "stag" 4 behind a slot of 2.
      {"a slot beginning on the last byte of the previous slot's marker",
       spaced({{"USER_MAP5", spot("USER_MAP4") + 16 + 5 - 1}}), kSettings,
       overlap("USER_MAP4", "USER_MAP5")},
      {"a slot beginning on the last byte of the marker of a slot later in the list",
       spaced({{"USER_MAP5", spot("USER_MAP4") - 16 - 5 + 1}}), kSettings,
       overlap("USER_MAP4", "USER_MAP5")},
      {"the \"g\" of \"stag\" on the first byte of a message slot",
       spaced({{"MAX_SUICIDES", spot("USER_MOTD3_3") - 2 - 4 + 1}}), kSettings,
       overlap("MAX_SUICIDES", "USER_MOTD3_3")},
      // The slots' own bytes lie apart; map 8's slot covers the last three
      // bytes of map 6's marker.
      {"a marker covered by another slot", spaced({{"USER_MAP8", spot("USER_MAP6") + 18}}),
       kSettings, overlap("USER_MAP6", "USER_MAP8")},
      // Map 1 and map 2 overlap high in the file, rows 5_1 and 5_2 lower down:
      // the pair that comes first in the list of variables is named.
      {"two pairs: the first in the list of variables, wherever it lies",
       spaced(
           {{"USER_MOTD5_2", spot("USER_MOTD5_1") + 20}, {"USER_MAP1", 3200}, {"USER_MAP2", 3210}}),
       kSettings, overlap("USER_MAP1", "USER_MAP2")},
      // Map 2 overlaps row 2_1, whose marker lies inside it lower in the file,
      // and map 9, higher up: map 9 comes first in the list of variables.
      {"the second slot named: the first in the list that overlaps the first",
       spaced(
           {{"USER_MOTD2_1", spot("USER_MAP2") + 2 - 41}, {"USER_MAP9", spot("USER_MAP2") + 10}}),
       kSettings, overlap("USER_MAP2", "USER_MAP9")},
      {"no userdefs.cfg beside it", spaced({{"USER_MAP5", spot("USER_MAP4") - 8}}), std::nullopt,
       overlap("USER_MAP4", "USER_MAP5")},
      {"a slot missing as well: the version message first",
       spaced({{"USER_MAP5", spot("USER_MAP4") - 8}}, {"USER_MOTD5_6"}), kSettings, kVersionError},
  };
  for (const auto& c : cases) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"--dry-run"}}) {
      SCOPED_TRACE(std::string(c.name) + (args.empty() ? "" : ", a dry run"));
      Game game(c.progs.bytes, c.settings);
      RunResult result = game.run(args);
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.out, c.out);
      EXPECT_EQ(result.err, c.err);
      EXPECT_EQ(game.progs_untouched(), "");
      if (c.settings) {
        EXPECT_EQ(game.settings_untouched(), "");
      }
    }
  }
}

// Slots that touch, a marker's last byte right in front of the next slot,
// share no byte: the run fills them as it fills slots far apart, whichever
// of the two comes first in the list.
TEST(Overlap, SlotsThatOnlyTouchAreFilled) {
  const struct {
    const char* name;
    Progs progs;
  } cases[] = {
      {"each slot in front of one later in the list",
       spaced({{"USER_MAP5", spot("USER_MAP4") + 16 + 5},
               {"MAX_SUICIDES", spot("USER_MOTD3_3") - 2 - 4}})},
      {"a slot in front of one earlier in the list",
       spaced({{"USER_MAP5", spot("USER_MAP4") - 16 - 5}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Game game(c.progs.bytes, kSettings + "MAX_SUICIDES = \"7\";\n");
    RunResult result = game.run();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, kSuccess);
    EXPECT_EQ(result.err, "");
    const Bytes after = game.progs_now();
    EXPECT_EQ(text_at(after, c.progs.offset_of("USER_MAP4"), 15), "dm5");
    EXPECT_EQ(text_at(after, c.progs.offset_of("USER_MAP5"), 15), "abcdefghijkl");
    EXPECT_EQ(text_at(after, c.progs.offset_of("MAX_SUICIDES"), 1), "7");
    for (const char* marker : {"ltag4", "ltag5"}) {
      const std::size_t at = c.progs.offset_of(std::string("USER_MAP") + marker[4]) + 16;
      EXPECT_EQ(std::string(after.begin() + at, after.begin() + at + 5), marker);
    }
  }
}

}  // namespace
