// varnel-slots --settings through the real binary: the settings a patched
// progs.dat holds, as a userdefs.cfg whose run on the file keeps every value,
// for each stored count and the layouts it can stand for; the files a run
// cannot have left, and the command line. The file is never written.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game_dir.h"
#include "image_diff.h"
#include "progs_builder.h"
#include "run_tool.h"
#include "tool_messages.h"

namespace {

const std::string kHeader = "// settings read from progs.dat by varnel-slots\n";
// The server's file: every slot holding a stock text, so that its count "2"
// is no count a run stores.
Progs server_progs() {
  Progs progs = complete_progs();
  lay_stock_texts(progs);
  return progs;
}
Bytes server_file() { return server_progs().bytes; }

// progs.dat as a run of `settings` leaves the server's file.
Bytes patched(const std::string& settings) {
  Game game(server_file(), settings);
  RunResult run = game.run();
  EXPECT_EQ(run.status, 0) << settings << run.err;
  return game.progs_now();
}

// The six rows `row` of every variant set to `text` and the variant's digit.
std::string row_of_all(int row, const std::string& text) {
  std::string settings;
  for (int v = 1; v <= 6; ++v)
    settings += motd_variable(row, v) + " = \"" + text + std::to_string(v) + "\";\n";
  return settings;
}

struct Case {
  const char* name;
  Bytes progs;
  std::vector<std::string> args;
  int status;
  std::string out, err;
};

// Runs each case; a file it reads back must then take its settings without a
// slot changing: a dry run of them lists none.
void check(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game game(c.progs, std::nullopt);
    RunResult result = game.slots(c.args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(game.progs_untouched(), "");
    if (c.status != 0) continue;
    Game again(c.progs, result.out);
    RunResult dry = again.run({"-n"});
    EXPECT_EQ(dry.out, kReading + "No slot would change; nothing written.\n") << dry.err;
  }
}

TEST(SettingsBack, EachStoredCountAndItsLayouts) {
  std::string all_help, five_help, one_changed;
  for (int v = 1; v <= 6; ++v) {
    all_help += motd_variable(1, v) + " = \"" + kHelpLines[v - 1] + "\";\n";
    if (v != 3) five_help += motd_variable(1, v) + " = \"" + kHelpLines[v - 1] + "\";\n";
    // Variant 1's help line with its last character changed, its length kept.
    std::string line = kHelpLines[v - 1];
    if (v == 1) line.back() = line.back() == '#' ? '%' : '#';
    one_changed += motd_variable(1, v) + " = \"" + line + "\";\n";
  }
  const std::vector<Case> cases = {
      {"no settings: \"0\", the help lines",
       patched(""),
       {"--settings"},
       0,
       kHeader + "NUM_USER_MOTD_LINES = \"0\";\n",
       ""},
      {"\"0\" with lines set: they are not shown",
       patched("USER_MOTD1_1 = \"gone\";"),
       {"-s"},
       0,
       kHeader + "NUM_USER_MOTD_LINES = \"0\";\n",
       ""},
      {"\"1\"",
       patched("NUM_USER_MOTD_LINES = \"1\";\nUSER_MOTD1_1 = \"one\";\n"
               "USER_MOTD2_1 = \"not shown\";\nUSER_MOTD1_4 = \"four\";\n"),
       {"-s"},
       0,
       kHeader +
           "NUM_USER_MOTD_LINES = \"1\";\nUSER_MOTD1_1 = \"one\";\nUSER_MOTD1_4 = \"four\";\n",
       ""},
      {"the six help lines set by hand read as \"0\"",
       patched("NUM_USER_MOTD_LINES = \"1\";\n" + all_help),
       {"-s"},
       0,
       kHeader + "NUM_USER_MOTD_LINES = \"0\";\n",
       ""},
      {"five help lines set by hand: \"1\"",
       patched("NUM_USER_MOTD_LINES = \"1\";\n" + five_help),
       {"-s"},
       0,
       kHeader + "NUM_USER_MOTD_LINES = \"1\";\n" + five_help,
       ""},
      {"the help lines set by hand, one of them a character off: \"1\"",
       patched("NUM_USER_MOTD_LINES = \"1\";\n" + one_changed),
       {"-s"},
       0,
       kHeader + "NUM_USER_MOTD_LINES = \"1\";\n" + one_changed,
       ""},
      {"\"2\"",
       patched("NUM_USER_MOTD_LINES = \"2\";\nUSER_MOTD1_1 = \"first\";\n"
               "USER_MOTD2_1 = \"second\";\nUSER_MOTD2_6 = \"last\";\n"),
       {"-s"},
       0,
       kHeader + "NUM_USER_MOTD_LINES = \"2\";\nUSER_MOTD1_1 = \"first\";\n"
                 "USER_MOTD2_1 = \"second\";\nUSER_MOTD2_6 = \"last\";\n",
       ""},
      {"\"3\"",
       patched("NUM_USER_MOTD_LINES = \"3\";\nUSER_MOTD3_2 = \"third\";\n"),
       {"-s"},
       0,
       kHeader + "NUM_USER_MOTD_LINES = \"3\";\nUSER_MOTD3_2 = \"third\";\n",
       ""},
      {"\"4\"",
       patched("NUM_USER_MOTD_LINES = \"4\";\nUSER_MOTD1_5 = \"a\";\nUSER_MOTD4_5 = \"d\";\n"),
       {"-s"},
       0,
       kHeader + "NUM_USER_MOTD_LINES = \"4\";\nUSER_MOTD1_5 = \"a\";\nUSER_MOTD4_5 = \"d\";\n",
       ""},
      {"\"4\" with rows 1 and 4 empty everywhere reads as \"2\"",
       patched("NUM_USER_MOTD_LINES = \"4\";\n" + row_of_all(2, "b") + row_of_all(3, "c")),
       {"-s"},
       0,
       kHeader + "NUM_USER_MOTD_LINES = \"2\";\n" + row_of_all(1, "b") + row_of_all(2, "c"),
       ""},
      {"\"5\"",
       patched("NUM_USER_MOTD_LINES = \"5\";\nUSER_MOTD5_3 = \"e\";\n"),
       {"-s"},
       0,
       kHeader + "NUM_USER_MOTD_LINES = \"5\";\nUSER_MOTD5_3 = \"e\";\n",
       ""},
      {"\"5\" with rows 1 and 5 empty everywhere reads as \"3\"",
       patched("NUM_USER_MOTD_LINES = \"5\";\n" + row_of_all(2, "b") + "USER_MOTD4_4 = \"d\";\n"),
       {"-s"},
       0,
       kHeader + "NUM_USER_MOTD_LINES = \"3\";\n" + row_of_all(1, "b") + "USER_MOTD3_4 = \"d\";\n",
       ""},
  };
  check(cases);
}

TEST(SettingsBack, ValuesAsUserdefsCfgWritesThem) {
  const std::string line39(39, 'z');
  const std::vector<Case> cases = {
      {"quotes and backslashes",
       patched("USER_MAP1 = \"a\\\"b\\\\c\";\nNUM_USER_MOTD_LINES = \"1\";\n"
               "USER_MOTD1_2 = \"say \\\"gg\\\" \\\\o/\";\n"),
       {"-s"},
       0,
       kHeader + "NUM_USER_MOTD_LINES = \"1\";\nUSER_MAP1 = \"a\\\"b\\\\c\";\n"
                 "USER_MOTD1_2 = \"say \\\"gg\\\" \\\\o/\";\n",
       ""},
      {"bytes with bit 7 set and carriage returns, as they are",
       patched("USER_MAP2 = \"caf\xE9\r\";\nNUM_USER_MOTD_LINES = \"1\";\n"
               "USER_MOTD1_1 = \"\x8E\xC8\xC5\r\x1A\";\n"),
       {"-s"},
       0,
       kHeader + "NUM_USER_MOTD_LINES = \"1\";\nUSER_MAP2 = \"caf\xE9\r\";\n"
                 "USER_MOTD1_1 = \"\x8E\xC8\xC5\r\x1A\";\n",
       ""},
      {"39-character lines in every row",
       patched("NUM_USER_MOTD_LINES = \"5\";\n" + row_of_all(1, line39.substr(1)) +
               row_of_all(5, line39.substr(1))),
       {"-s"},
       0,
       kHeader + "NUM_USER_MOTD_LINES = \"5\";\n" + row_of_all(1, line39.substr(1)) +
           row_of_all(5, line39.substr(1)),
       ""},
      {"MAX_SUICIDES emptied, a map of 15 characters",
       patched("MAX_SUICIDES = \"\";\nUSER_MAP9 = \"abcdefghijklmno\";\nMAX_SUICIDES = \"3\";\n"
               "MAX_SUICIDES = \"\";\n"),
       {"-s"},
       0,
       kHeader + "MAX_SUICIDES = \"\";\nNUM_USER_MOTD_LINES = \"0\";\n"
                 "USER_MAP9 = \"abcdefghijklmno\";\n",
       ""},
      {"MAX_SUICIDES \"3\" is left out",
       patched("MAX_SUICIDES = \"3\";\nUSER_MAP0 = \"dm1\";\n"),
       {"--settings"},
       0,
       kHeader + "NUM_USER_MOTD_LINES = \"0\";\nUSER_MAP0 = \"dm1\";\n",
       ""},
  };
  check(cases);
}

// The settings read back, run on the file they were read from: every slot
// keeps its value, as varnel-slots lists it, and no byte outside the slots'
// characters and zeros changes. Bytes behind a slot's zero may: the server
// never reads them, and a run of a smaller count that leaves the same rows
// ("2" for a "4" whose rows 1 and 4 are empty) moves different bytes there.
TEST(SettingsBack, ARunOfThemKeepsEveryValue) {
  const std::vector<std::string> firsts = {
      "",
      "NUM_USER_MOTD_LINES = \"1\";\nUSER_MOTD1_1 = \"abc\";\nUSER_MAP3 = \"dm3\";\n",
      "NUM_USER_MOTD_LINES = \"4\";\n" + row_of_all(2, "b") + row_of_all(3, "c"),
      "NUM_USER_MOTD_LINES = \"5\";\n" + row_of_all(2, "b") + "USER_MOTD4_4 = \"d\";\n",
      "MAX_SUICIDES = \"\";\nNUM_USER_MOTD_LINES = \"3\";\n" + row_of_all(1, "a") +
          row_of_all(3, "a long line of the third row, number ") + "USER_MAP9 = \"e1m1\";\n",
  };
  const SlotOffsets offsets = server_progs().offsets;
  for (const std::string& first : firsts) {
    SCOPED_TRACE(first);
    const Bytes once = patched(first);
    Game game(once, std::nullopt);
    const RunResult listed_once = game.slots();
    const RunResult back = game.slots({"-s"});
    ASSERT_EQ(back.status, 0) << back.err;

    Game again(once, back.out);
    const RunResult run = again.run();
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(again.slots().out, listed_once.out);
    EXPECT_EQ(outside_slots_difference(again.progs_now(), once, offsets), "");
  }
}

// Files that no run leaves so: the version message for a missing slot, else
// one message, and nothing on standard output.
TEST(SettingsBack, FilesARunCannotHaveLeft) {
  const Bytes good = patched("NUM_USER_MOTD_LINES = \"2\";\nUSER_MOTD1_1 = \"hi\";\n");
  const Progs layout = complete_progs();
  auto with = [&](const std::string& variable, std::size_t index, const std::string& bytes) {
    Bytes copy = good;
    lay_bytes(copy, layout.offset_of(variable) + index, bytes);
    return copy;
  };
  Bytes missing = good;
  missing[layout.offset_of("USER_MOTD5_6") + 41] = 'X';
  // A later MAX_SUICIDES marker behind the zero of row 5 of variant 1, whose
  // "\n" it leaves as it is: its slot, holding "5", is row 5's next two bytes.
  // Every slot holds a value a run can leave, but two of them share bytes.
  Bytes overlapping = good;
  lay_bytes(overlapping, layout.offset_of("USER_MOTD5_1") + 2, std::string("5\0stag", 6));
  // The first slot at fault, in the order of the variables, is the one named.
  Bytes two_faults = with("USER_MAP4", 0, std::string("a\nb\0", 4));
  lay_bytes(two_faults, layout.offset_of("MAX_SUICIDES"), "77");
  // Each refusal says which slot is at fault and why, or that the rows are;
  // FILE as given.
  auto refused = [](const std::string& file, const std::string& why) {
    return "Error: The slots of " + file + " are not laid out as a run leaves them\n" + file +
           ": " + why + "\n";
  };
  const std::string rows = "the message rows fit no layout a run leaves, with NUM_USER_MOTD_LINES ";
  const struct {
    const char* name;
    Bytes bytes;
    std::string err;  // of progs.dat
  } files[] = {
      {"the server's file, never patched", server_file(),
       refused("progs.dat", rows + "holding \"2\"")},
      {"a slot missing", missing, kVersionError},
      {"two slots that share bytes", overlapping,
       "Error: The slots of MAX_SUICIDES and USER_MOTD5_1 overlap in progs.dat\n"},
      {"a slot without its zero", with("USER_MAP4", 0, std::string(16, 'x')),
       refused("progs.dat", "USER_MAP4 holds no zero byte in its 16 bytes")},
      {"a map holding a line feed", with("USER_MAP4", 0, std::string("a\nb\0", 4)),
       refused("progs.dat",
               "USER_MAP4 holds a line feed, which a value in userdefs.cfg cannot hold")},
      {"the last map holding a line feed", with("USER_MAP9", 0, std::string("a\nb\0", 4)),
       refused("progs.dat",
               "USER_MAP9 holds a line feed, which a value in userdefs.cfg cannot hold")},
      {"the last line without its zero", with("USER_MOTD5_6", 0, std::string(41, 'x')),
       refused("progs.dat", "USER_MOTD5_6 holds no zero byte in its 41 bytes")},
      // The marker text names a slot whose own marker lies further on and
      // decides: no slot moves, but a run of the map's value would refuse it.
      {"a map holding marker text", with("USER_MAP0", 0, std::string("xmtag43y\0", 9)),
       refused("progs.dat", "USER_MAP0 holds \"mtag43\", text that reads as the marker of a slot")},
      {"MAX_SUICIDES without its zero, before a map's line feed", two_faults,
       refused("progs.dat", "MAX_SUICIDES holds no zero byte in its 2 bytes")},
      {"a line holding marker text", with("USER_MOTD3_1", 0, std::string("xmtag56y\n\0", 10)),
       refused("progs.dat", rows + "holding \"4\"")},
      {"a row with two line feeds", with("USER_MOTD3_1", 0, std::string("a\nb\n\0", 5)),
       refused("progs.dat", rows + "holding \"4\"")},
      {"a row without its line feed", with("USER_MOTD4_2", 0, std::string("ab\0", 3)),
       refused("progs.dat", rows + "holding \"4\"")},
      {"an empty row where a line belongs", with("USER_MOTD4_2", 0, std::string("\0", 1)),
       refused("progs.dat", rows + "holding \"4\"")},
      {"a row that should be empty", with("USER_MOTD1_2", 0, std::string("\n\0", 2)),
       refused("progs.dat", rows + "holding \"4\"")},
      {"a stored count no run stores", with("NUM_USER_MOTD_LINES", 0, std::string("2\0", 2)),
       refused("progs.dat", rows + "holding \"2\"")},
      {"a stored count of a high byte", with("NUM_USER_MOTD_LINES", 0, std::string("\xE4\0", 2)),
       refused("progs.dat", rows + "holding \"\\xE4\"")},
  };
  std::vector<Case> cases;
  for (const auto& file : files) cases.push_back({file.name, file.bytes, {"-s"}, 1, "", file.err});
  // FILE as given, in the message and in its explanation.
  cases.push_back({"FILE as given",
                   with("USER_MAP4", 0, std::string(16, 'x')),
                   {"-s", "./progs.dat"},
                   1,
                   "",
                   refused("./progs.dat", "USER_MAP4 holds no zero byte in its 16 bytes")});
  cases.push_back({"FILE as given, slots that overlap",
                   overlapping,
                   {"--settings", "./progs.dat"},
                   1,
                   "",
                   "Error: The slots of MAX_SUICIDES and USER_MOTD5_1 overlap in ./progs.dat\n"});
  check(cases);
}

TEST(SettingsBack, TheFileItReads) {
  const Bytes good = patched("USER_MAP1 = \"dm1\";\n");
  const std::string settings = "NUM_USER_MOTD_LINES = \"0\";\nUSER_MAP1 = \"dm1\";\n";
  Game game(good, std::nullopt);
  write_file(game.file("other.dat"), good);
  const struct {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string out, err;
  } cases[] = {
      {"FILE named",
       {"--settings", "other.dat"},
       0,
       "// settings read from other.dat by varnel-slots\n" + settings,
       ""},
      {"FILE by its full path",
       {"-s", game.file("other.dat")},
       0,
       "// settings read from " + game.file("other.dat") + " by varnel-slots\n" + settings,
       ""},
      {"no such FILE", {"-s", "none.dat"}, 1, "", "Error: Cannot open none.dat\n"},
      {"- is a file's name", {"--settings", "-"}, 1, "", "Error: Cannot open -\n"},
      {"two files",
       {"-s", "progs.dat", "other.dat"},
       1,
       "",
       "Error: Too many arguments\n" + kSlotsUsage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult result = game.slots(c.args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(game.progs_untouched(), "");
  }
  // No progs.dat at all.
  Game empty(std::nullopt, std::nullopt);
  RunResult result = empty.slots({"-s"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "Error: Cannot open progs.dat\n");
}

TEST(SettingsBack, ALineFeedInTheFilesNameIsShownAsAQuestionMark) {
  if (runs_under_runner() && !runner_runs_linux())
    GTEST_SKIP() << "a file's name holds no line feed on Windows";
  Game game(patched(""), std::nullopt);
  write_file(game.file("odd\nname.dat"), game.progs());
  RunResult result = game.slots({"-s", "odd\nname.dat"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "// settings read from odd?name.dat by varnel-slots\nNUM_USER_MOTD_LINES = \"0\";\n");
  EXPECT_EQ(result.err, "");
}

}  // namespace
