// Bytes that a text-mode stream would change: CR LF pairs, 0x1A and 0xFF in
// userdefs.cfg count lines as a run counts them, and a Windows program's
// console gets CR LF. That both files pass through a run byte for byte is
// held to the golden directory four-lines (golden_test.cpp).
#include <gtest/gtest.h>

#include <string>

#include "game_dir.h"
#include "progs_builder.h"
#include "run_tool.h"
#include "tool_messages.h"

namespace {

using std::string_literals::operator""s;  // texts with zero bytes inside

// Five lines with CR LF line ends and control bytes in their values.
const std::string kSettings =
    "// control bytes stay data\r\n"
    "MAX_SUICIDES = \"\xFF\";\r\nUSER_MAP3 = \"a\x1A\xFF\r\";\r\nUSER_MOTD1_1 = "
    "\"\xFF\x1A\rx\";\r\n"
    "NUM_USER_MOTD_LINES = \"1\";\r\n";

TEST(BinaryStreams, LinesAreCountedAcrossControlBytes) {
  // CR LF, 0xFF and LF CR around the slots, but no 0x1A: only the settings decide.
  const Progs progs = control_progs("\r\n\xFF\n\r");
  const struct {
    const char* name;
    std::string settings, err;
  } cases[] = {
      {"error behind a value with 0x1A", kSettings + "USER_MAP1 = \"x\" ;\r\n",
       "Error: Expected ';' at line 6\n"},
      {"0x1A where a statement may begin", kSettings + "\r\n\x1A",
       "Error: Unknown user var at line 7\n"},
      {"zero byte inside a value, CR LF inside a comment",
       "// a\r\n// b \x1A\xFF\r\nUSER_MAP0 = \"\xFF\0\x1A\";\r\nUSER_MAP1 = \"\n\";\r\n"s,
       "Error: Newline inside sting at line 4\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Game game(progs.bytes, c.settings);
    RunResult result = game.run();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, kReading);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(game.progs_untouched(), "");
  }
}

// `text` with every line feed written as CR LF, as a Windows console gets it.
std::string console_text(const std::string& text) {
  std::string console;
  for (char c : text) console += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return console;
}

// Windows programs write their console in text mode, so an operator's log
// gets the line ends of every other Windows program; the texts themselves are
// the tool's own.
TEST(BinaryStreams, WindowsConsoleLinesEndInCrLf) {
  if (!is_windows_program(tool_from_env("VARNEL_BIN")))
    GTEST_SKIP() << "only a Windows program writes CR LF to its console";
  Game game(Bytes(100, 'x'), std::nullopt);
  RunOptions options;
  options.console_line_ends = true;
  RunResult result = game.run_with(options);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, console_text(kBanner + kReadProgs));
  EXPECT_EQ(result.err, console_text(kVersionError));
}

}  // namespace
