// Bytes that a text-mode stream would change: CR LF pairs, 0x1A and 0xFF in
// progs.dat and userdefs.cfg pass through the run exactly, on every build.
#include <gtest/gtest.h>

#include <string>

#include "progs_builder.h"
#include "run_tool.h"
#include "tool_messages.h"

namespace {

using std::string_literals::operator""s;  // texts with zero bytes inside

// A text-mode read ends at 0x1A and takes CR LF for LF; a text-mode write
// turns every LF into CR LF.
const std::string kWithEof = "\r\n\x1A\xFF\n";
const std::string kLineEnds = "\r\n\xFF\n\r";

// A complete progs.dat, longer than the bound, with `control` bytes in front
// of every slot, in the bytes of every slot that no run writes, and behind
// the bound.
Progs control_progs(const std::string& control) {
  Progs progs = complete_progs(kBound + 100, 100, control.size(), 3);
  lay_bytes(progs.bytes, 0, control);
  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
    std::size_t offset = progs.offsets[slot];
    lay_bytes(progs.bytes, offset - control.size(), control);
    if (slot != kSuicides && slot != kLineCount)  // a slot's last bytes
      lay_bytes(progs.bytes, offset + kSlots[slot].capacity + 1 - control.size(), control);
  }
  lay_bytes(progs.bytes, kBound + 10, control);
  return progs;
}

// The values a run stores; the message line goes to row 1 of variant 1.
struct Values {
  std::string suicides, map3, motd;
};
const Values kEofValues{"\xFF", "a\x1A\xFF\r", "\xFF\x1A\rx"};
const Values kPlainValues{"\xFF", "a\xFF\r", "\xFF\rx"};

// Lines end in CR LF.
std::string settings_of(const Values& values) {
  return "// control bytes stay data\r\n"
         "MAX_SUICIDES = \"" +
         values.suicides + "\";\r\nUSER_MAP3 = \"" + values.map3 + "\";\r\nUSER_MOTD1_1 = \"" +
         values.motd + "\";\r\nNUM_USER_MOTD_LINES = \"1\";\r\n";
}

void store(Bytes& bytes, std::size_t offset, const std::string& text) {
  lay_bytes(bytes, offset, text + '\0');
}

// What a run with settings_of(values) makes of `progs`: defaults and values
// stored, then the one message line moved to row 4 of its variant; nothing
// else changes.
Bytes after_run(const Progs& progs, const Values& values) {
  Bytes bytes = progs.bytes;
  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
    std::size_t offset = progs.offsets[slot];
    int row = row_of(slot);
    if (slot == kSuicides) store(bytes, offset, values.suicides);
    if (slot == kLineCount) store(bytes, offset, "3");
    if (map_of(slot) >= 0) store(bytes, offset, map_of(slot) == 3 ? values.map3 : "");
    if (row > 0) {
      std::string line = variant_of(slot) == 1 ? values.motd : "";  // row 1 of the variant
      if (row == 1) {
        store(bytes, offset, line);  // stored, then emptied by the move
        bytes[offset] = 0;
      } else if (row == 2) {
        bytes[offset] = 0;
      } else {
        store(bytes, offset, row == 4 ? line + "\n" : "\n");
      }
    }
  }
  return bytes;
}

// `text` with every line feed written as CR LF, as a Windows console gets it.
std::string console_text(const std::string& text) {
  std::string console;
  for (char c : text) console += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return console;
}

TEST(BinaryStreams, ControlBytesInBothFilesStayData) {
  const struct {
    const char* name;
    std::string control;
    Values values;
  } cases[] = {
      {"CR LF, 0x1A and 0xFF", kWithEof, kEofValues},
      {"CR LF and 0xFF without 0x1A", kLineEnds, kPlainValues},
  };
  for (const auto& c : cases) {
    Progs progs = control_progs(c.control);
    std::string settings = settings_of(c.values);
    TempDir dir;
    write_file(dir.file("progs.dat"), progs.bytes);
    write_file(dir.file("userdefs.cfg"), settings);
    RunResult result = run_varnel(dir.path);
    EXPECT_EQ(result.status, 0) << c.name;
    EXPECT_EQ(result.out, kSuccess) << c.name;
    EXPECT_EQ(result.err, "") << c.name;
    EXPECT_EQ(read_file(dir.file("progs.dat")), after_run(progs, c.values)) << c.name;
    EXPECT_EQ(read_file(dir.file("userdefs.cfg")), Bytes(settings.begin(), settings.end()))
        << c.name;
  }
}

// Without a 0x1A in progs.dat, so that only the settings text decides.
TEST(BinaryStreams, LinesAreCountedAcrossControlBytes) {
  Progs progs = control_progs(kLineEnds);
  std::string settings = settings_of(kEofValues);
  const struct {
    const char* name;
    std::string settings, err;
  } cases[] = {
      {"error behind a value with 0x1A", settings + "USER_MAP1 = \"x\" ;\r\n",
       "Error: Expected ';' at line 6\n"},
      {"0x1A where a statement may begin", settings + "\r\n\x1A",
       "Error: Unknown user var at line 7\n"},
      {"zero byte inside a value, CR LF inside a comment",
       "// a\r\n// b \x1A\xFF\r\nUSER_MAP0 = \"\xFF\0\x1A\";\r\nUSER_MAP1 = \"\n\";\r\n"s,
       "Error: Newline inside sting at line 4\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    write_file(dir.file("progs.dat"), progs.bytes);
    write_file(dir.file("userdefs.cfg"), c.settings);
    RunResult result = run_varnel(dir.path);
    EXPECT_EQ(result.status, 1) << c.name;
    EXPECT_EQ(result.out, kReading) << c.name;
    EXPECT_EQ(result.err, c.err) << c.name;
    EXPECT_EQ(untouched(dir.file("progs.dat"), progs.bytes), "") << c.name;
  }
}

// Windows programs write their console in text mode, so an operator's log
// gets the line ends of every other Windows program; the texts themselves are
// the tool's own.
TEST(BinaryStreams, WindowsConsoleLinesEndInCrLf) {
  if (!is_windows_program(tool_from_env("VARNEL_BIN")))
    GTEST_SKIP() << "only a Windows program writes CR LF to its console";
  TempDir dir;
  write_file(dir.file("progs.dat"), Bytes(100, 'x'));
  RunOptions options;
  options.console_line_ends = true;
  RunResult result = run_varnel(dir.path, options);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, console_text(kBanner + kReadProgs));
  EXPECT_EQ(result.err, console_text(kVersionError));
}

}  // namespace
