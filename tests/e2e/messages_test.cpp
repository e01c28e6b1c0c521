// The six messages through the real binaries: varnel --messages shows what a
// run with the settings would lay out, and after the run varnel-slots
// --messages shows the same from progs.dat; how each byte of a row is shown;
// varnel-slots --messages' errors; and the highlighting on a terminal.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "game_dir.h"
#include "progs_builder.h"
#include "run_tool.h"
#include "tool_messages.h"

namespace {

const std::string kNoText = "  (no text)\n";
const std::string kThreeEmpty = "  |\n  |\n  |\n";
const std::string kFourEmpty = "  |\n  |\n  |\n  |\n";
const std::string kFiveEmpty = "  |\n  |\n  |\n  |\n  |\n";

// The six messages with these bodies: the lines under each "Message N:".
std::string messages(const std::vector<std::string>& bodies) {
  std::string out;
  for (std::size_t v = 0; v < bodies.size(); ++v)
    out += "Message " + std::to_string(v + 1) + ":\n" + bodies[v];
  return out;
}

// The built-in help lines as the messages show them off a terminal.
const std::string kHelpBodies[6] = {
    "  |\n  | type \\xC8\\xC5\\xCC\\xD0\\xAD\\xD3\\xC5\\xD2\\xD6\\xC5\\xD2 in console for help\n  "
    "|\n",
    "  |\n  | \\x8Etype \\xC8\\xC5\\xCC\\xD0\\xAD\\xD3\\xC5\\xD2\\xD6\\xC5\\xD2 in console for "
    "help\\x8E\n  |\n",
    "  |\n  | \\x0Etype HELP-SERVER in console for help\\x0E\n  |\n",
    "  |\n  | \\x8Etype \\xC8\\xC5\\xCC\\xD0\\xAD\\xD3\\xC5\\xD2\\xD6\\xC5\\xD2 in console for "
    "help\\x8E\n  |\n",
    "  |\n  | \\x0Etype \\xC8\\xC5\\xCC\\xD0\\xAD\\xD3\\xC5\\xD2\\xD6\\xC5\\xD2 in console for "
    "help\\x0E\n  |\n",
    "  |\n  | \\x8Etype \\xC8\\xC5\\xCC\\xD0\\xAD\\xD3\\xC5\\xD2\\xD6\\xC5\\xD2 in console for "
    "help\\x8E\n  |\n",
};

struct SettingsCase {
  const char* name;
  std::string settings;
  std::vector<std::string> bodies;  // of messages 1 to 6
  std::string err = "";             // of varnel --messages
};

// For every line count, varnel --messages shows what the run lays out, and
// varnel-slots --messages shows the same, byte for byte, from the progs.dat
// the run wrote.
TEST(Messages, WhatVarnelShowsBeforeARunVarnelSlotsShowsAfterIt) {
  const std::string line39 = "123456789 123456789 123456789 123456789";
  ASSERT_EQ(line39.size(), 39u);
  const SettingsCase cases[] = {
      {"no count: the built-in help line",
       "USER_MAP1 = \"dm1\";\n",
       {kHelpBodies, kHelpBodies + 6}},
      {"count 0: the lines set are left out",
       "NUM_USER_MOTD_LINES = \"0\";\nUSER_MOTD1_1 = \"gone\";\n",
       {kHelpBodies, kHelpBodies + 6},
       "Warning: userdefs.cfg sets USER_MOTD1_1 at line 2, but NUM_USER_MOTD_LINES is \"0\": a "
       "run leaves that line out\n"},
      {"count 1, one variant set",
       "NUM_USER_MOTD_LINES = \"1\";\nUSER_MOTD1_1 = \"Welcome\";\n",
       {"  |\n  | Welcome\n  |\n", kThreeEmpty, kThreeEmpty, kThreeEmpty, kThreeEmpty,
        kThreeEmpty}},
      {"count 2, variant 3 left empty",
       "NUM_USER_MOTD_LINES = \"2\";\n"
       "USER_MOTD1_1 = \"one\"; USER_MOTD2_1 = \"two\";\n"
       "USER_MOTD1_2 = \"a\"; USER_MOTD2_2 = \"b\";\n"
       "USER_MOTD1_4 = \"c\"; USER_MOTD2_4 = \"d\";\n"
       "USER_MOTD1_5 = \"e\"; USER_MOTD2_5 = \"f\";\n"
       "USER_MOTD1_6 = \"g\"; USER_MOTD2_6 = \"h\";\n",
       {"  |\n  | one\n  | two\n  |\n", "  |\n  | a\n  | b\n  |\n", kFourEmpty,
        "  |\n  | c\n  | d\n  |\n", "  |\n  | e\n  | f\n  |\n", "  |\n  | g\n  | h\n  |\n"}},
      {"count 3, a line of 39 characters",
       "NUM_USER_MOTD_LINES = \"3\";\n"
       "USER_MOTD1_1 = \"first\";\nUSER_MOTD2_1 = \"" +
           line39 + "\";\nUSER_MOTD3_1 = \"third\";\n",
       {"  |\n  | first\n  | " + line39 + "\n  | third\n  |\n", kFiveEmpty, kFiveEmpty, kFiveEmpty,
        kFiveEmpty, kFiveEmpty}},
      {"count 4, \" and \\ in a line",
       "NUM_USER_MOTD_LINES = \"4\";\n"
       "USER_MOTD1_2 = \"Say \\\"gg\\\"\";\nUSER_MOTD4_2 = \"C:\\\\quake\\\\id1\";\n",
       {kFourEmpty, "  | Say \"gg\"\n  |\n  |\n  | C:\\\\quake\\\\id1\n", kFourEmpty, kFourEmpty,
        kFourEmpty, kFourEmpty}},
      {"count 5, every line of variant 6",
       "NUM_USER_MOTD_LINES = \"5\";\n"
       "USER_MOTD1_6 = \"1\"; USER_MOTD2_6 = \"2\"; USER_MOTD3_6 = \"3\";\n"
       "USER_MOTD4_6 = \"4\"; USER_MOTD5_6 = \"5\";\n",
       {kFiveEmpty, kFiveEmpty, kFiveEmpty, kFiveEmpty, kFiveEmpty,
        "  | 1\n  | 2\n  | 3\n  | 4\n  | 5\n"}},
  };
  for (const SettingsCase& c : cases) {
    SCOPED_TRACE(c.name);
    Game game(complete_progs().bytes, c.settings);
    RunResult before = game.run({"--messages"});
    EXPECT_EQ(before.status, 0);
    EXPECT_EQ(before.out, messages(c.bodies));
    EXPECT_EQ(before.err, c.err);
    EXPECT_EQ(game.progs_untouched(), "");

    RunResult run = game.run();
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.out, kSuccess);

    RunResult after = game.slots({"--messages"});
    EXPECT_EQ(after.status, 0);
    EXPECT_EQ(after.out, before.out);
    EXPECT_EQ(after.err, "");
  }
}

// varnel --messages checks its file as --check does, warnings and errors
// alike, and needs no progs.dat; "-" is standard input.
TEST(Messages, VarnelChecksTheFileItShows) {
  Game game(std::nullopt, std::nullopt);
  const std::string one = "NUM_USER_MOTD_LINES = \"1\";\nUSER_MOTD1_3 = \"Hi\";\n";
  write_file(game.file("server1.cfg"), one);
  write_file(game.file("userdefs.cfg"), one + "USER_MOTD2_3 = \"lost\";\n");
  write_file(game.file("bad.cfg"), "USER_MAP1 = \"dm1\";\nUSER_MAP2 = \"e1m1\" ;\n");
  const std::string shown = messages(
      {kThreeEmpty, kThreeEmpty, "  |\n  | Hi\n  |\n", kThreeEmpty, kThreeEmpty, kThreeEmpty});

  struct Case {
    std::vector<std::string> args;
    const char* input;  // the file standard input reads, or nullptr
    int status;
    std::string out, err;
  };
  const Case cases[] = {
      {{"-m", "server1.cfg"}, nullptr, 0, shown, ""},
      {{"--messages", "-"}, "server1.cfg", 0, shown, ""},
      {{"--messages"},
       nullptr,
       0,
       shown,
       "Warning: userdefs.cfg sets USER_MOTD2_3 at line 3, but NUM_USER_MOTD_LINES is \"1\": a "
       "run leaves that line out\n"},
      {{"--messages", "bad.cfg"},
       nullptr,
       1,
       "",
       "Error: Expected ';' at line 2\nbad.cfg:2: expected ; right after the closing \" of "
       "USER_MAP2's value, found a blank\n"},
      {{"--messages", "none.cfg"},
       nullptr,
       1,
       "",
       "Error: Cannot open none.cfg\nnone.cfg: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    RunOptions options;
    options.args = c.args;
    if (c.input != nullptr) options.in_from = game.file(c.input);
    RunResult result = game.run_with(options);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
  }
  EXPECT_FALSE(file_exists(game.file("progs.dat")));
}

// A progs.dat of the builder's whose 30 message rows are all empty.
Progs empty_rows() {
  Progs progs = complete_progs();
  for (int row = 1; row <= 5; ++row)
    for (int variant = 1; variant <= 6; ++variant)
      lay_bytes(progs.bytes, progs.offset_of(motd_variable(row, variant)), std::string(1, '\0'));
  return progs;
}

// A text laid at the start of a row: its bytes, a zero among them where the
// row is to end.
struct Row {
  int row, variant;
  std::string bytes;
};

struct BytesCase {
  const char* name;
  std::vector<Row> rows;
  std::vector<std::string> bodies;
};

// What the rows of a progs.dat hold, off a terminal: every byte that is not
// printable ASCII as \xNN, the rows of a variant one after the other, each up
// to its zero or, without one, all 41 bytes.
TEST(Messages, VarnelSlotsShowsEveryByteOfTheRows) {
  using namespace std::string_literals;
  std::string low, high_1, high_2, high_3;
  for (int b = 0x80; b <= 0x9F; ++b) low += static_cast<char>(b);
  for (int b = 0xA0; b <= 0xC7; ++b) high_1 += static_cast<char>(b);
  for (int b = 0xC8; b <= 0xEF; ++b) high_2 += static_cast<char>(b);
  for (int b = 0xF0; b <= 0xFE; ++b) high_3 += static_cast<char>(b);
  const std::string forty_one(41, 'x');
  const BytesCase cases[] = {
      {"no text in any row", {}, {kNoText, kNoText, kNoText, kNoText, kNoText, kNoText}},
      {"0x7F, 0xFF and control bytes",
       {{1, 1, "a\x7F b\xFF\t\r\x1B\x01\n\0"s}},
       {"  | a\\x7F b\\xFF\\x09\\x0D\\x1B\\x01\n", kNoText, kNoText, kNoText, kNoText, kNoText}},
      {"0x80 to 0x9F",
       {{2, 1, low + "\n\0"s}},
       {"  | \\x80\\x81\\x82\\x83\\x84\\x85\\x86\\x87\\x88\\x89\\x8A\\x8B\\x8C\\x8D\\x8E\\x8F"
        "\\x90\\x91\\x92\\x93\\x94\\x95\\x96\\x97\\x98\\x99\\x9A\\x9B\\x9C\\x9D\\x9E\\x9F\n",
        kNoText, kNoText, kNoText, kNoText, kNoText}},
      {"0xA0 to 0xFE, 0xDC among them, over three rows",
       {{1, 4, high_1 + "\0"s}, {2, 4, high_2 + "\0"s}, {3, 4, high_3 + "\n\0"s}},
       {kNoText, kNoText, kNoText,
        "  | \\xA0\\xA1\\xA2\\xA3\\xA4\\xA5\\xA6\\xA7\\xA8\\xA9\\xAA\\xAB\\xAC\\xAD\\xAE\\xAF"
        "\\xB0\\xB1\\xB2\\xB3\\xB4\\xB5\\xB6\\xB7\\xB8\\xB9\\xBA\\xBB\\xBC\\xBD\\xBE\\xBF"
        "\\xC0\\xC1\\xC2\\xC3\\xC4\\xC5\\xC6\\xC7\\xC8\\xC9\\xCA\\xCB\\xCC\\xCD\\xCE\\xCF"
        "\\xD0\\xD1\\xD2\\xD3\\xD4\\xD5\\xD6\\xD7\\xD8\\xD9\\xDA\\xDB\\xDC\\xDD\\xDE\\xDF"
        "\\xE0\\xE1\\xE2\\xE3\\xE4\\xE5\\xE6\\xE7\\xE8\\xE9\\xEA\\xEB\\xEC\\xED\\xEE\\xEF"
        "\\xF0\\xF1\\xF2\\xF3\\xF4\\xF5\\xF6\\xF7\\xF8\\xF9\\xFA\\xFB\\xFC\\xFD\\xFE\n",
        kNoText, kNoText}},
      {"\\ and \" in a line",
       {{5, 2, "\\\"\\\\ \"\n\0"s}},
       {kNoText, "  | \\\\\"\\\\\\\\ \"\n", kNoText, kNoText, kNoText, kNoText}},
      {"rows in their variants, a last line without a line feed",
       {{1, 2, "1-2\n\0"s}, {5, 2, "5-2\0"s}, {3, 6, "3-6\n\0"s}},
       {kNoText, "  | 1-2\n  | 5-2\n", kNoText, kNoText, kNoText, "  | 3-6\n"}},
      {"rows without a line feed make one line",
       {{1, 3, "ab\0"s}, {4, 3, "cd\0"s}, {5, 3, "\n\0"s}},
       {kNoText, kNoText, "  | abcd\n", kNoText, kNoText, kNoText}},
      {"empty lines, a final line feed not shown",
       {{1, 5, "\n\0"s}, {2, 5, "\n\nend\n\n\0"s}},
       {kNoText, kNoText, kNoText, kNoText, "  |\n  |\n  |\n  | end\n  |\n", kNoText}},
      {"a row without its zero runs on into the next",
       {{1, 1, forty_one}, {2, 1, "y\n\0"s}},
       {"  | " + forty_one + "y\n", kNoText, kNoText, kNoText, kNoText, kNoText}},
      {"all five rows without their zeros, the longest text a message holds",
       {{1, 6, std::string(41, 'a')},
        {2, 6, std::string(41, 'b')},
        {3, 6, std::string(41, 'c')},
        {4, 6, std::string(41, 'd')},
        {5, 6, std::string(41, 'e')}},
       {kNoText, kNoText, kNoText, kNoText, kNoText,
        "  | " + std::string(41, 'a') + std::string(41, 'b') + std::string(41, 'c') +
            std::string(41, 'd') + std::string(41, 'e') + "\n"}},
  };
  for (const BytesCase& c : cases) {
    SCOPED_TRACE(c.name);
    Progs progs = empty_rows();
    for (const Row& row : c.rows)
      lay_bytes(progs.bytes, progs.offset_of(motd_variable(row.row, row.variant)), row.bytes);
    Game game(progs.bytes, std::nullopt);
    RunResult result = game.slots({"--messages"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, messages(c.bodies));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(game.progs_untouched(), "");
  }
}

// Slots that overlap are refused by a run, but varnel-slots only reads: it
// shows what each row holds, the bytes they share in both.
TEST(Messages, VarnelSlotsShowsTheMessagesOfSlotsThatOverlap) {
  Progs progs = empty_rows();
  // USER_MOTD1_1 moved to begin 20 bytes before USER_MOTD1_2, whose first
  // bytes it then holds from its 21st on; its marker, laid last, decides.
  const std::size_t second = progs.offset_of("USER_MOTD1_2");
  lay_marker(progs.bytes, slot_of("USER_MOTD1_1"), second - 20);
  lay_bytes(progs.bytes, second - 20, "first line, 20 bytes");
  lay_bytes(progs.bytes, second, std::string("shared\n\0", 8));
  Game game(progs.bytes, "USER_MAP1 = \"dm1\";\n");
  ASSERT_EQ(game.run().status, 1) << "the slots do not overlap";

  RunResult result = game.slots({"-m", "progs.dat"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, messages({"  | first line, 20 bytesshared\n", "  | shared\n", kNoText,
                                  kNoText, kNoText, kNoText}));
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(game.progs_untouched(), "");
}

// varnel-slots --messages reads its file as the listing does: one that
// cannot be opened, or that lacks a slot, shows nothing and ends with the
// error.
TEST(Messages, VarnelSlotsRefusesWhatItCannotShow) {
  Progs lacking = complete_progs();
  lay_bytes(lacking.bytes, lacking.offset_of("USER_MOTD3_4") + 41, "xxxxxx");  // its marker gone
  struct Case {
    const char* name;
    std::optional<Bytes> progs;
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {"no progs.dat", std::nullopt, {"--messages"}, "Error: Cannot open progs.dat\n"},
      {"no such file",
       complete_progs().bytes,
       {"-m", "other.dat"},
       "Error: Cannot open other.dat\n"},
      {"a directory", complete_progs().bytes, {"-m", "."}, "Error: Cannot open .\n"},
      {"a slot missing", lacking.bytes, {"--messages"}, kVersionError},
      {"no slot at all", Bytes(100, 'x'), {"-m"}, kVersionError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game game(c.progs, std::nullopt);
    RunResult result = game.slots(c.args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
    if (c.progs) {
      EXPECT_EQ(game.progs_untouched(), "");
    }
  }
}

// What a program shows on a terminal: run by script on a pseudo-terminal of
// its own, in the game directory, with `environment` (env's arguments) in
// front and the shell's `redirections` behind; the terminal's CR LF read as LF.
std::string on_terminal(const Game& game, const std::string& environment,
                        const std::string& program, const std::string& redirections = "") {
  const std::string binary = tool_from_env(program.c_str());
  const std::string command = "cd '" + game.path() + "' && env " + environment +
                              " SHELL=/bin/sh script -qec \"'" + binary + "' --messages " +
                              redirections + "\" /dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "(script could not be started)";
  std::string shown;
  for (int c; (c = std::fgetc(pipe)) != EOF;)
    if (c != '\r') shown += static_cast<char>(c);
  int status = pclose(pipe);
  return status == 0 ? shown : shown + "(exit status " + std::to_string(status) + ")";
}

std::string no_terminal_here() {
  if (runs_under_runner())
    return "the terminal is a Linux pseudo-terminal that the runner's program does not get as "
           "its console";
  if (std::system("command -v script >/dev/null 2>&1") != 0)
    return "script (bsdutils) is not installed";
  return "";
}

// On a terminal, each run of characters with bit 7 set is shown between
// reverse video on and off, unless NO_COLOR is set and not empty: the
// built-in help line's HELP-SERVER, as varnel shows it before a run and
// varnel-slots after it.
TEST(Messages, HighlightedOnATerminalUnlessNoColor) {
  if (std::string reason = no_terminal_here(); !reason.empty()) GTEST_SKIP() << reason;
  const std::string lit = "type \033[7mHELP-SERVER\033[27m in console for help";
  const std::string shown = messages({
      "  |\n  | " + lit + "\n  |\n",
      "  |\n  | \\x8E" + lit + "\\x8E\n  |\n",
      "  |\n  | \\x0Etype HELP-SERVER in console for help\\x0E\n  |\n",
      "  |\n  | \\x8E" + lit + "\\x8E\n  |\n",
      "  |\n  | \\x0E" + lit + "\\x0E\n  |\n",
      "  |\n  | \\x8E" + lit + "\\x8E\n  |\n",
  });
  const std::string plain = messages({kHelpBodies, kHelpBodies + 6});
  Game game(complete_progs().bytes, "USER_MAP1 = \"dm1\";\n");
  EXPECT_EQ(on_terminal(game, "-u NO_COLOR", "VARNEL_BIN"), shown);
  EXPECT_EQ(on_terminal(game, "NO_COLOR=", "VARNEL_BIN"), shown);
  EXPECT_EQ(on_terminal(game, "NO_COLOR=1", "VARNEL_BIN"), plain);
  // Standard output alone decides: on the terminal while standard input and
  // error are not, and a pipe while they are on it.
  EXPECT_EQ(on_terminal(game, "-u NO_COLOR", "VARNEL_BIN", "</dev/null 2>/dev/null"), shown);
  EXPECT_EQ(on_terminal(game, "-u NO_COLOR", "VARNEL_BIN", "| cat"), plain);
  ASSERT_EQ(game.run().status, 0);
  EXPECT_EQ(on_terminal(game, "-u NO_COLOR", "VARNEL_SLOTS_BIN"), shown);
  EXPECT_EQ(on_terminal(game, "NO_COLOR=1", "VARNEL_SLOTS_BIN"), plain);
}

// Every byte whose lower seven bits are printable is highlighted as that
// character, 0xDC as \\; one run of them spans rows; the others stay \xNN.
TEST(Messages, EveryHighlightedByteOnATerminal) {
  if (std::string reason = no_terminal_here(); !reason.empty()) GTEST_SKIP() << reason;
  using namespace std::string_literals;
  std::string high_1, high_2, high_3;
  for (int b = 0xA0; b <= 0xC7; ++b) high_1 += static_cast<char>(b);
  for (int b = 0xC8; b <= 0xEF; ++b) high_2 += static_cast<char>(b);
  for (int b = 0xF0; b <= 0xFE; ++b) high_3 += static_cast<char>(b);
  Progs progs = empty_rows();
  const std::vector<Row> rows = {
      {1, 1, high_1 + "\0"s},
      {2, 1, high_2 + "\0"s},
      {3, 1, high_3 + "\n\0"s},
      {1, 2,
       "a\xC1\xC2"
       "b\xFF\xC3\x80\x9F\x7F\\\n\0"s},
  };
  for (const Row& row : rows)
    lay_bytes(progs.bytes, progs.offset_of(motd_variable(row.row, row.variant)), row.bytes);
  Game game(progs.bytes, std::nullopt);
  EXPECT_EQ(on_terminal(game, "-u NO_COLOR", "VARNEL_SLOTS_BIN"),
            messages({"  | \033[7m !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                      "[\\\\]^_`abcdefghijklmnopqrstuvwxyz{|}~\033[27m\n",
                      "  | a\033[7mAB\033[27mb\\xFF\033[7mC\033[27m\\x80\\x9F\\x7F\\\\\n", kNoText,
                      kNoText, kNoText, kNoText}));
  EXPECT_EQ(game.progs_untouched(), "");
}

}  // namespace
