// varnel-slots end to end: the file it lists, how it shows odd bytes and odd
// markers, its errors, and that the file is never changed. Its listings of
// whole files are held to the golden game directories (golden_test.cpp).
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

TEST(Slots, ThePathGivenAsItsArgumentIsListedInsteadOfProgsDat) {
  const GoldenDir sample = read_golden("sample");
  Game elsewhere(std::nullopt, std::nullopt);
  write_file(elsewhere.file("server.dat"), sample.progs);
  Game game(Bytes{}, std::nullopt);  // its progs.dat would list every slot as missing
  RunResult result = game.slots({elsewhere.file("server.dat")});
  const Transcript expected = *sample.transcript("slots");
  EXPECT_EQ(result.status, expected.status);
  EXPECT_EQ(result.out, expected.out);
  EXPECT_EQ(result.err, expected.err);
  EXPECT_EQ(untouched(elsewhere.file("server.dat"), sample.progs), "");
}

TEST(Slots, ShowsBytesThatAreNotPrintableAsEscapes) {
  Progs progs = complete_progs();
  lay_bytes(progs.bytes, progs.offset_of("USER_MOTD1_1"), std::string("a\"b\\c\n d\0", 9));
  lay_bytes(progs.bytes, progs.offset_of("USER_MOTD1_2"), std::string("\x01\x1F\x7F\x80\xFF\0", 6));
  lay_bytes(progs.bytes, progs.offset_of("USER_MOTD1_3"), std::string("~ \t\r\0", 5));
  lay_bytes(progs.bytes, progs.offset_of("USER_MAP0"), std::string(16, 'x'));  // no zero
  Game game(progs.bytes, std::nullopt);
  RunResult result = game.slots();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  for (const char* line : {
           R"(USER_MOTD1_1          382 40  "a\"b\\c\n d")",
           R"(USER_MOTD1_2          434 40  "\x01\x1F\x7F\x80\xFF")",
           R"(USER_MOTD1_3          486 40  "~ \x09\x0D")",
           R"(USER_MAP0             122 15  "xxxxxxxxxxxxxxx" unterminated)",
       })
    EXPECT_NE(result.out.find(std::string(line) + "\n"), std::string::npos) << line;
  EXPECT_EQ(game.progs_untouched(), "");
}

// Files whose markers are not all usable: the listing shows what the tool
// would find, and an incomplete file ends with the version message, as varnel
// does.
TEST(Slots, ListsWhatTheToolWouldFindAndFailsWhenASlotIsMissing) {
  struct OddFile {
    const char* name;
    Bytes bytes;
    std::vector<std::string> lines;  // each begins a line of the listing
    bool complete;
  };
  std::vector<OddFile> files;
  {
    Progs progs = complete_progs();
    lay_bytes(progs.bytes, progs.offset_of("USER_MOTD5_6") + 41, "mtag57");
    files.push_back({"the last message marker names variant 7",
                     progs.bytes,
                     {"USER_MOTD5_6        missing\n"},
                     false});
  }
  {
    Progs progs = complete_progs();
    lay_bytes(progs.bytes, 3002, "stag");  // a second "stag" further on
    files.push_back(
        {"a later marker decides", progs.bytes, {"MAX_SUICIDES         3000  1  \""}, true});
  }
  {
    // Markers of a file longer than the 16 KB looked at: one beyond them is not found.
    Progs progs = complete_progs(20000, 100, 5);
    lay_bytes(progs.bytes, progs.offset_of("USER_MAP0") + 16, "Xtag0");
    lay_bytes(progs.bytes, 16384 + 16, "ltag0");
    files.push_back({"a marker beyond the first 16384 bytes is not found",
                     progs.bytes,
                     {"USER_MAP0           missing\n"},
                     false});
  }
  {
    // "stag" whose "g" ends the file is found.
    Progs progs = complete_progs(4096);
    lay_bytes(progs.bytes, progs.offset_of("MAX_SUICIDES") + 2, "Xtag");
    lay_bytes(progs.bytes, 4092, "stag");
    files.push_back(
        {"stag ending the file is found", progs.bytes, {"MAX_SUICIDES         4090  1  \""}, true});
  }
  {
    // "ltag" whose "g" ends the file has no room for its digit.
    Progs progs = complete_progs(4096);
    lay_bytes(progs.bytes, progs.offset_of("USER_MAP1") + 16, "Xtag1");
    lay_bytes(progs.bytes, 4092, "ltag");
    files.push_back({"ltag ending the file names no slot",
                     progs.bytes,
                     {"USER_MAP1           missing\n"},
                     false});
  }
  {
    // A marker so near the start that its slot would begin before the file.
    Progs progs = complete_progs();
    lay_bytes(progs.bytes, progs.offset_of("NUM_USER_MOTD_LINES") + 2, "Xtag");
    lay_bytes(progs.bytes, 0, "ntag");
    files.push_back({"a marker too near the start names no slot",
                     progs.bytes,
                     {"NUM_USER_MOTD_LINES missing\n"},
                     false});
  }
  {
    std::vector<std::string> all;
    for (const DocumentedSlot& slot : kDocumentedSlots) {
      std::string line = slot.variable;
      line.resize(20, ' ');
      all.push_back(line + "missing\n");
    }
    files.push_back({"an empty file", Bytes{}, all, false});
  }
  for (const OddFile& file : files) {
    SCOPED_TRACE(file.name);
    Game game(file.bytes, std::nullopt);
    RunResult result = game.slots();
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 42);
    for (const std::string& line : file.lines)
      EXPECT_TRUE(result.out.find("\n" + line) != std::string::npos ||
                  result.out.rfind(line, 0) == 0)
          << line;
    EXPECT_EQ(result.status, file.complete ? 0 : 1);
    EXPECT_EQ(result.err, file.complete ? "" : kVersionError);
    EXPECT_EQ(game.progs_untouched(), "");
  }
}

TEST(Slots, ErrorsAreReportedWithStatusOne) {
  Game game(std::nullopt, std::nullopt);
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {"no progs.dat", {}, "Error: Cannot open progs.dat\n"},
      {"no such file", {"other.dat"}, "Error: Cannot open other.dat\n"},
      {"two arguments", {"progs.dat", "more"}, "Error: Too many arguments\n" + kSlotsUsage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult result = game.slots(c.args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
  }
}

}  // namespace
