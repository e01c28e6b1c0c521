// The message layout and the slot markers through the real binary: runs that
// would damage the slot layout are refused with progs.dat untouched, and
// successful runs keep every marker in place and repeat byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_dir.h"
#include "image_diff.h"
#include "progs_builder.h"
#include "run_tool.h"
#include "tool_messages.h"

namespace {

const std::string kMarkersMoved = "Error: " + kLayoutText;

struct Outcome {
  RunResult result;
  Bytes progs;
  std::string changes;  // to progs.dat, as untouched() tells them
};

Outcome run_on(const Bytes& progs, const std::string& userdefs) {
  Game game(progs, userdefs);
  RunResult result = game.run();
  return {result, game.progs_now(), game.progs_untouched()};
}

// The server's file as shipped; `progs.offsets` holds where each slot begins,
// the decisive marker of each slot right behind it.
struct ServerFile {
  const char* name;
  Progs progs;
};

// The byte right in front of a slot is the server's, whatever it is; here it
// is a marker letter.
Progs letter_in_front(const std::string& variable, char letter) {
  Progs progs = complete_progs();
  progs.bytes[progs.offset_of(variable) - 1] = static_cast<unsigned char>(letter);
  return progs;
}

struct Refused {
  const char* name;
  Bytes progs;
  std::string userdefs;
  std::string err;
};

// The run is refused with its message before "Writing", progs.dat untouched.
void expect_refused(const Refused& c) {
  Outcome outcome = run_on(c.progs, c.userdefs);
  EXPECT_EQ(outcome.result.status, 1) << c.name;
  EXPECT_EQ(outcome.result.out, kReading) << c.name;
  EXPECT_EQ(outcome.result.err, c.err) << c.name;
  EXPECT_EQ(outcome.changes, "") << c.name;
}

TEST(Layout, RunsThatWouldDamageTheSlotsAreRefused) {
  Bytes plain = complete_progs().bytes;
  const Refused cases[] = {
      // With its line feed a 40-character line needs 42 bytes: one more than
      // the slot, the next being the marker letter.
      {"40-character line moved under 1", plain,
       "NUM_USER_MOTD_LINES = \"1\";\nUSER_MOTD1_3 = \"" + std::string(40, 'x') + "\";\n",
       "Error: USER_MOTD1_3 is longer than 39 characters\n"},
      {"40-character lines under 5: the first in slot-table order", plain,
       "NUM_USER_MOTD_LINES = \"5\";\nUSER_MOTD2_1 = \"" + std::string(40, 'a') +
           "\";\nUSER_MOTD1_6 = \"" + std::string(40, 'b') + "\";\n",
       "Error: USER_MOTD1_6 is longer than 39 characters\n"},
      // "l" in front of the map 9 slot and "tag5" at its start make a map 5
      // marker above the real one: the next run would fill map 5 there.
      {"map value \"tag5\" right behind an l", letter_in_front("USER_MAP9", 'l').bytes,
       "USER_MAP9 = \"tag5 arena\";\n", kMarkersMoved},
      // The line is harmless in row 1; moved into row 4 it follows an "s".
      {"message line \"tag\" moved behind an s", letter_in_front("USER_MOTD4_2", 's').bytes,
       "NUM_USER_MOTD_LINES = \"1\";\nUSER_MOTD1_2 = \"tag team tonight\";\n", kMarkersMoved},
  };
  for (const Refused& c : cases) expect_refused(c);
}

// The checks after the parse run in a fixed order: the whole text, the line
// count, the length of the shown rows, the slot markers. Where two faults
// meet, the earlier check names its own.
TEST(Layout, WhereTwoFaultsMeetTheEarlierCheckIsReported) {
  Bytes plain = complete_progs().bytes;
  Bytes s_in_front = letter_in_front("USER_MOTD4_2", 's').bytes;
  const std::string forty = "\nUSER_MOTD1_3 = \"" + std::string(40, 'x') + "\";\n";
  const std::string tag_line = "\nUSER_MOTD1_2 = \"tag team tonight\";";
  const Refused cases[] = {
      {"count out of range", plain, "NUM_USER_MOTD_LINES = \"6\";\n",
       "Error: Bad NUM_USER_MOTD_LINES\n"},
      {"empty count", plain, "NUM_USER_MOTD_LINES = \"\";\n", "Error: Bad NUM_USER_MOTD_LINES\n"},
      {"a syntax error behind a bad count", plain,
       "NUM_USER_MOTD_LINES = \"9\";\nUSER_MAP1 = \"dm1\" ;\n", "Error: Expected ';' at line 2\n"},
      {"a bad count and a 40-character line", plain, "NUM_USER_MOTD_LINES = \"7\";" + forty,
       "Error: Bad NUM_USER_MOTD_LINES\n"},
      {"a 40-character line and a line that would make a marker", s_in_front,
       "NUM_USER_MOTD_LINES = \"1\";" + tag_line + forty,
       "Error: USER_MOTD1_3 is longer than 39 characters\n"},
      {"the line that would make a marker alone", s_in_front,
       "NUM_USER_MOTD_LINES = \"1\";" + tag_line, kMarkersMoved},
  };
  for (const Refused& c : cases) expect_refused(c);
}

// Every marker at its offset, and no byte changed outside the slots.
void expect_slots_kept(const Progs& before, const Bytes& after, const std::string& name) {
  ASSERT_EQ(after.size(), before.bytes.size()) << name;
  for (std::size_t slot = 0; slot < kSlotsDocumented; ++slot) {
    const std::string text = kDocumentedSlots[slot].marker;
    std::size_t marker = before.offsets[slot] + kDocumentedSlots[slot].holds + 1;
    EXPECT_EQ(std::string(after.begin() + marker, after.begin() + marker + text.size()), text)
        << name << ": marker at " << marker;
  }
  EXPECT_EQ(outside_slots_difference(after, before.bytes, before.offsets), "") << name;
}

TEST(Layout, SecondRunRepeatsTheFirstByteForByte) {
  const ServerFile servers[] = {
      {"markers in slot-table order", complete_progs()},
      {"markers in reverse order", laid_progs(filler(4096, 7), reversed_offsets(60, 60))},
  };
  const std::string texts[] = {
      "",
      "MAX_SUICIDES = \"5\";\nNUM_USER_MOTD_LINES = \"2\";\nUSER_MAP0 = \"dm1\";\n"
      "USER_MAP3 = \"start\";\nUSER_MOTD1_1 = \"Welcome to the server\";\n"
      "USER_MOTD2_1 = \"Play fair, have fun\";\nUSER_MOTD1_2 = \"Welcome, \\\"guest\\\"\";\n",
      "NUM_USER_MOTD_LINES = \"0\";\nUSER_MOTD1_1 = \"discarded\";\nUSER_MOTD5_6 = \"also\";\n",
      "NUM_USER_MOTD_LINES = \"1\";\nUSER_MOTD1_4 = \"one\";\nUSER_MOTD2_4 = \"lost\";\n",
      "NUM_USER_MOTD_LINES = \"3\";\nUSER_MOTD3_2 = \"" + std::string(39, 'z') +
          "\";\nUSER_MOTD1_3 = \"caf\xE9 \\\\ bar\";\nUSER_MOTD2_5 = \"short\";\n",
      "NUM_USER_MOTD_LINES = \"4\";\nUSER_MAP9 = \"abcdefghijklmno\";\n"
      "USER_MOTD4_6 = \"a longer first value\";\nUSER_MOTD4_6 = \"later\";\n",
      "NUM_USER_MOTD_LINES = \"5\";\nUSER_MOTD1_1 = \"1\";\nUSER_MOTD2_1 = \"2\";\n"
      "USER_MOTD3_1 = \"3\";\nUSER_MOTD4_1 = \"4\";\nUSER_MOTD5_6 = \"" +
          std::string(39, '\x8E') + "\";\n",
  };
  for (const ServerFile& server : servers)
    for (const std::string& text : texts) {
      std::string name = std::string(server.name) + " with \"" + text + "\"";
      Outcome first = run_on(server.progs.bytes, text);
      ASSERT_EQ(first.result.status, 0) << name << first.result.err;
      EXPECT_EQ(first.result.out, kSuccess) << name;
      EXPECT_EQ(first.result.err, "") << name;
      expect_slots_kept(server.progs, first.progs, name);
      Outcome second = run_on(first.progs, text);
      EXPECT_EQ(second.result.status, 0) << name;
      EXPECT_EQ(image_difference(second.progs, first.progs, places_of(server.progs)), "") << name;
    }
}

TEST(Layout, TagValueBelowTheMarkerItWouldNameChangesNothing) {
  // "ltag5" at the map 2 slot lies below the real map 5 marker, which decides.
  Progs progs = letter_in_front("USER_MAP2", 'l');
  const std::string text = "USER_MAP2 = \"tag5\";\nUSER_MAP5 = \"e1m5\";\n";
  Outcome first = run_on(progs.bytes, text);
  ASSERT_EQ(first.result.status, 0) << first.result.err;
  EXPECT_EQ(first.result.out, kSuccess);
  expect_slots_kept(progs, first.progs, "first run");
  EXPECT_EQ(text_at(first.progs, progs.offset_of("USER_MAP5"), 15), "e1m5");
  Outcome second = run_on(first.progs, text);
  EXPECT_EQ(second.result.status, 0) << second.result.err;
  EXPECT_EQ(image_difference(second.progs, first.progs, places_of(progs)), "");
}

TEST(Layout, ArrangedRowsReachProgsDat) {
  Progs progs = complete_progs();
  Outcome outcome =
      run_on(progs.bytes,
             "NUM_USER_MOTD_LINES = \"2\";\nUSER_MOTD1_1 = \"first\";\nUSER_MOTD2_1 = \"second\";\n"
             "USER_MOTD3_1 = \"dropped\";\nUSER_MOTD1_3 = \"only in 3\";\n");
  ASSERT_EQ(outcome.result.status, 0) << outcome.result.err;
  for (int v = 1; v <= 6; ++v) {
    std::vector<std::string> expected = {"", "\n", "\n", "\n", "\n"};
    if (v == 1) expected = {"", "\n", "first\n", "second\n", "\n"};
    if (v == 3) expected = {"", "\n", "only in 3\n", "\n", "\n"};
    for (int r = 1; r <= 5; ++r)
      EXPECT_EQ(text_at(outcome.progs, progs.offset_of(motd_variable(r, v)), 40), expected[r - 1])
          << "row " << r << " variant " << v;
  }
  EXPECT_EQ(text_at(outcome.progs, progs.offset_of("NUM_USER_MOTD_LINES"), 1), "4");
}

}  // namespace
