// Bytes that a text-mode stream would change: CR LF pairs, 0x1A and 0xFF in
// progs.dat and userdefs.cfg pass through the run exactly, on every build.
#include <gtest/gtest.h>

#include <string>

#include "progs_builder.h"
#include "run_tool.h"

namespace {

using std::string_literals::operator""s;  // texts with zero bytes inside

const std::string kReading =
    "*** Running varnel ***\nReading progs.dat...\nReading userdefs.cfg...\n";
constexpr std::size_t kBound = 16384;  // bytes of progs.dat the tool reads and rewrites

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
  for (std::size_t i = 0; i < all_slots().size(); ++i) {
    const SlotId& id = all_slots()[i];
    std::size_t slot = progs.offsets[i];
    lay_bytes(progs.bytes, slot - control.size(), control);
    if (id.letter != 's' && id.letter != 'n')  // a slot's last bytes
      lay_bytes(progs.bytes, slot + capacity_of(id) + 1 - control.size(), control);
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
  for (std::size_t i = 0; i < all_slots().size(); ++i) {
    const SlotId& id = all_slots()[i];
    std::size_t slot = progs.offsets[i];
    if (id.letter == 's') store(bytes, slot, values.suicides);
    if (id.letter == 'n') store(bytes, slot, "3");
    if (id.letter == 'l') store(bytes, slot, id.index == 3 ? values.map3 : "");
    if (id.letter == 'm') {
      std::string line = id.variant == 1 ? values.motd : "";  // row 1 of the variant
      if (id.index == 1) {
        store(bytes, slot, line);  // stored, then emptied by the move
        bytes[slot] = 0;
      } else if (id.index == 2) {
        bytes[slot] = 0;
      } else {
        store(bytes, slot, id.index == 4 ? line + "\n" : "\n");
      }
    }
  }
  return bytes;
}

bool is_windows_program() {
  std::string binary = tool_from_env("VARNEL_BIN");
  return binary.size() >= 4 && binary.compare(binary.size() - 4, 4, ".exe") == 0;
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
    EXPECT_EQ(result.out, kReading + "Writing progs.dat...\nDone.\n") << c.name;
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
  if (!is_windows_program()) GTEST_SKIP() << "only a Windows program writes CR LF to its console";
  TempDir dir;
  write_file(dir.file("progs.dat"), Bytes(100, 'x'));
  RunOptions options;
  options.console_line_ends = true;
  RunResult result = run_varnel(dir.path, options);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "*** Running varnel ***\r\nReading progs.dat...\r\n");
  EXPECT_EQ(result.err,
            "Error: Bad progs.dat\r\nvarnel only works with Ostrum Server or Brindle Pellitor "
            "versions 4.0 and up.");
}

}  // namespace
