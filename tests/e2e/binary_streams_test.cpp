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
const std::string kControl = "\r\n\x1A\xFF\n";

// A complete progs.dat, longer than the bound, with control bytes in front of
// every slot, in the bytes of every slot that no run writes, and behind the
// bound.
Progs control_progs() {
  Progs progs = complete_progs(kBound + 100, 100, 5, 3);
  lay_bytes(progs.bytes, 0, kControl);
  for (std::size_t i = 0; i < all_slots().size(); ++i) {
    const SlotId& id = all_slots()[i];
    std::size_t slot = progs.offsets[i];
    lay_bytes(progs.bytes, slot - kControl.size(), kControl);
    if (id.letter != 's' && id.letter != 'n')  // a slot's last bytes
      lay_bytes(progs.bytes, slot + capacity_of(id) + 1 - kControl.size(), kControl);
  }
  lay_bytes(progs.bytes, kBound + 10, kControl);
  return progs;
}

// Line ends CR LF; values with 0x1A, 0xFF and a lone CR.
const std::string kSettings =
    "// control bytes stay data\r\n"
    "MAX_SUICIDES = \"\xFF\";\r\n"
    "USER_MAP3 = \"a\x1A\xFF\r\";\r\n"
    "USER_MOTD1_1 = \"\xFF\x1A\rx\";\r\n"
    "NUM_USER_MOTD_LINES = \"1\";\r\n";

void store(Bytes& bytes, std::size_t offset, const std::string& text) {
  lay_bytes(bytes, offset, text + '\0');
}

// What a run with kSettings makes of `progs`: defaults and values stored, then
// the one message line moved to row 4 of its variant; nothing else changes.
Bytes after_run(const Progs& progs) {
  Bytes bytes = progs.bytes;
  for (std::size_t i = 0; i < all_slots().size(); ++i) {
    const SlotId& id = all_slots()[i];
    std::size_t slot = progs.offsets[i];
    if (id.letter == 's') store(bytes, slot, "\xFF");
    if (id.letter == 'n') store(bytes, slot, "3");
    if (id.letter == 'l') store(bytes, slot, id.index == 3 ? "a\x1A\xFF\r" : "");
    if (id.letter == 'm') {
      std::string line = id.variant == 1 ? "\xFF\x1A\rx" : "";  // row 1 of the variant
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
  Progs progs = control_progs();
  TempDir dir;
  write_file(dir.file("progs.dat"), progs.bytes);
  write_file(dir.file("userdefs.cfg"), kSettings);
  RunResult result = run_varnel(dir.path);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kReading + "Writing progs.dat...\nDone.\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(read_file(dir.file("progs.dat")), after_run(progs));
  EXPECT_EQ(read_file(dir.file("userdefs.cfg")), Bytes(kSettings.begin(), kSettings.end()));
}

TEST(BinaryStreams, LinesAreCountedAcrossControlBytes) {
  Progs progs = control_progs();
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
    TempDir dir;
    write_file(dir.file("progs.dat"), progs.bytes);
    write_file(dir.file("userdefs.cfg"), c.settings);
    RunResult result = run_varnel(dir.path);
    EXPECT_EQ(result.status, 1) << c.name;
    EXPECT_EQ(result.out, kReading) << c.name;
    EXPECT_EQ(result.err, c.err) << c.name;
    EXPECT_EQ(read_file(dir.file("progs.dat")), progs.bytes) << c.name;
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
