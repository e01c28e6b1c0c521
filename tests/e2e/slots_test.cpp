// varnel-slots end to end: the listing of complete, incomplete and odd files,
// its errors, and that the file is never changed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "progs_builder.h"
#include "run_tool.h"
#include "slot_listing.h"
#include "tool_messages.h"

namespace {

RunResult run_slots(const std::string& dir, std::vector<std::string> args = {}) {
  RunOptions options;
  options.args = std::move(args);
  options.binary_variable = "VARNEL_SLOTS_BIN";
  return run_varnel(dir, options);
}

// One listing line as the program prints it; `shown` is the value as listed.
std::string line(std::size_t slot, std::size_t offset, const std::string& shown) {
  return slot_head(slot, offset) + shown + "\n";
}

std::string missing(std::size_t slot) {
  char text[64];
  std::snprintf(text, sizeof text, "%-19s missing\n", kSlots[slot].variable);
  return text;
}

// The line of `slot` at `offset` of `bytes`, its value escaped as listed.
std::string listed(const Bytes& bytes, std::size_t slot, std::size_t offset) {
  return line(slot, offset, shown_value(bytes, slot, offset));
}

using Offsets = std::array<std::size_t, kSlotCount>;

// The listing of `bytes` whose slots lie at `offsets`, but for those `absent`.
std::string listing(const Bytes& bytes, const Offsets& offsets,
                    const std::vector<std::size_t>& absent = {}) {
  std::string out;
  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
    bool is_absent = false;
    for (std::size_t a : absent) is_absent = is_absent || a == slot;
    out += is_absent ? missing(slot) : listed(bytes, slot, offsets[slot]);
  }
  return out;
}

TEST(Slots, ListsTheSampleInSlotTableOrderAndLeavesItUnchanged) {
  TempDir dir;
  Progs progs = sample_progs();
  write_file(dir.file("progs.dat"), progs.bytes);
  RunResult result = run_slots(dir.path);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  std::string expected;
  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
    std::string stock = map_of(slot) >= 0  ? "dm" + std::to_string(map_of(slot) + 1)
                        : row_of(slot) > 0 ? "stock line " + std::to_string(row_of(slot))
                                           : "2";
    expected += line(slot, progs.offsets[slot], "\"" + stock + "\"");
  }
  EXPECT_EQ(result.out, expected);
  EXPECT_EQ(untouched(dir.file("progs.dat"), progs.bytes), "");
}

TEST(Slots, ThePathGivenAsItsArgumentIsListedInsteadOfProgsDat) {
  TempDir dir, elsewhere;
  Progs progs = complete_progs();
  write_file(elsewhere.file("server.dat"), progs.bytes);
  write_file(dir.file("progs.dat"), Bytes{});  // would list every slot as missing
  RunResult result = run_slots(dir.path, {elsewhere.file("server.dat")});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, listing(progs.bytes, progs.offsets));
}

TEST(Slots, ShowsBytesThatAreNotPrintableAsEscapes) {
  TempDir dir;
  Progs progs = complete_progs();
  const std::string values[] = {
      std::string("a\"b\\c\n d", 8),           // quote, backslash, line feed, blank
      std::string("\x01\x1F\x7F\x80\xFF", 5),  // control bytes and bit 7 set
      std::string("~ \t\r", 4),
  };
  const std::size_t first = motd_slot(1, 1), second = motd_slot(1, 2), third = motd_slot(1, 3);
  const std::size_t map = map_slot(0);
  lay_bytes(progs.bytes, progs.offsets[first], values[0] + '\0');
  lay_bytes(progs.bytes, progs.offsets[second], values[1] + '\0');
  lay_bytes(progs.bytes, progs.offsets[third], values[2] + '\0');
  lay_bytes(progs.bytes, progs.offsets[map], std::string(16, 'x'));  // no zero
  write_file(dir.file("progs.dat"), progs.bytes);
  RunResult result = run_slots(dir.path);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_NE(result.out.find(line(first, progs.offsets[first], R"("a\"b\\c\n d")")),
            std::string::npos);
  EXPECT_NE(result.out.find(line(second, progs.offsets[second], R"("\x01\x1F\x7F\x80\xFF")")),
            std::string::npos);
  EXPECT_NE(result.out.find(line(third, progs.offsets[third], R"("~ \x09\x0D")")),
            std::string::npos);
  EXPECT_NE(result.out.find(
                line(map, progs.offsets[map], "\"" + std::string(15, 'x') + "\" unterminated")),
            std::string::npos);
  EXPECT_EQ(result.out, listing(progs.bytes, progs.offsets));
  EXPECT_EQ(untouched(dir.file("progs.dat"), progs.bytes), "");
}

// Files whose markers are not all usable: the listing shows what the tool would
// find, and an incomplete file ends with the version message, as varnel does.
struct OddFile {
  const char* name;
  Bytes bytes;
  Offsets offsets;                   // where each slot is found
  std::vector<std::size_t> missing;  // the slots not found
};

void odd_files(std::vector<OddFile>& files) {
  {
    Progs progs = complete_progs();
    const std::size_t last = motd_slot(5, 6);
    lay_bytes(progs.bytes, progs.offsets[last] + kSlots[last].capacity + 1, "mtag57");
    files.push_back({"LastMessageMarkerMissing", progs.bytes, progs.offsets, {last}});
  }
  {
    Progs progs = complete_progs();
    lay_marker(progs.bytes, kSuicides, 3000);  // a second "stag" further on
    Offsets offsets = progs.offsets;
    offsets[kSuicides] = 3000;
    files.push_back({"LaterDuplicateDecides", progs.bytes, offsets, {}});
  }
  {
    // Markers of a file longer than the 16 KB looked at: one beyond them is not found.
    Progs progs = complete_progs(20000, 100, 5);
    const std::size_t map = map_slot(0);
    lay_bytes(progs.bytes, progs.offsets[map] + 16, "Xtag0");
    lay_marker(progs.bytes, map, 16384);
    files.push_back({"MarkerBeyondTheFirst16KBIsNotFound", progs.bytes, progs.offsets, {map}});
  }
  {
    // "stag" whose "g" ends the file is found.
    Progs progs = complete_progs(4096);
    lay_bytes(progs.bytes, progs.offsets[kSuicides] + 2, "Xtag");
    lay_marker(progs.bytes, kSuicides, 4090);
    ASSERT_EQ(progs.bytes.size(), 4096u);
    Offsets offsets = progs.offsets;
    offsets[kSuicides] = 4090;
    files.push_back({"StagEndingTheFileIsFound", progs.bytes, offsets, {}});
  }
  {
    // "ltag" whose "g" ends the file has no room for its digit.
    Progs progs = complete_progs(4096);
    const std::size_t map = map_slot(1);
    lay_bytes(progs.bytes, progs.offsets[map] + 16, "Xtag1");
    lay_bytes(progs.bytes, 4092, "ltag");
    files.push_back({"LtagEndingTheFileNamesNoSlot", progs.bytes, progs.offsets, {map}});
  }
  {
    // A marker so near the start that its slot would begin before the file.
    Progs progs = complete_progs();
    lay_bytes(progs.bytes, progs.offsets[kLineCount] + 2, "Xtag");
    lay_bytes(progs.bytes, 0, "ntag");
    files.push_back({"MarkerTooNearTheStartNamesNoSlot", progs.bytes, progs.offsets, {kLineCount}});
  }
  {
    std::vector<std::size_t> all;
    for (std::size_t slot = 0; slot < kSlotCount; ++slot) all.push_back(slot);
    files.push_back({"EmptyFile", Bytes{}, {}, all});
  }
}

TEST(Slots, ListsWhatTheToolWouldFindAndFailsWhenASlotIsMissing) {
  std::vector<OddFile> files;
  ASSERT_NO_FATAL_FAILURE(odd_files(files));
  for (const OddFile& file : files) {
    SCOPED_TRACE(file.name);
    TempDir dir;
    write_file(dir.file("progs.dat"), file.bytes);
    RunResult result = run_slots(dir.path);
    EXPECT_EQ(result.out, listing(file.bytes, file.offsets, file.missing));
    EXPECT_EQ(result.status, file.missing.empty() ? 0 : 1);
    EXPECT_EQ(result.err, file.missing.empty() ? "" : kVersionError);
    EXPECT_EQ(untouched(dir.file("progs.dat"), file.bytes), "");
  }
}

TEST(Slots, ErrorsAreReportedWithStatusOne) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string err;
  };
  TempDir dir;
  std::string directory = dir.file("subdir");
  ::mkdir(directory.c_str(), 0777);
  const Case cases[] = {
      {"NoProgsDat", {}, "Error: Cannot open progs.dat\n"},
      {"NoSuchFile", {"other.dat"}, "Error: Cannot open other.dat\n"},
      {"TwoArguments", {"progs.dat", "more"}, "Error: Too many arguments\n" + kSlotsUsage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult result = run_slots(dir.path, c.args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
  }
}

TEST(Slots, AFileThatCannotBeReadIsReported) {
  if (runs_under_runner() && !runner_runs_linux())
    GTEST_SKIP() << "/proc/self/mem is the memory of the Linux process that opens it, here "
                    "the runner's, not the tool's";
  // A regular file whose first read fails with EIO.
  TempDir dir;
  ASSERT_EQ(symlink("/proc/self/mem", dir.file("progs.dat").c_str()), 0);
  RunResult result = run_slots(dir.path);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "Error: Cannot read progs.dat\n");
}

TEST(Slots, AReadOnlyFileIsListed) {
  if (!can_run_unprivileged()) GTEST_SKIP() << no_unprivileged_user();
  TempDir dir;
  Progs progs = complete_progs();
  write_file(dir.file("progs.dat"), progs.bytes);
  ::chmod(dir.file("progs.dat").c_str(), 0444);
  RunOptions options;
  options.unprivileged = true;
  options.binary_variable = "VARNEL_SLOTS_BIN";
  RunResult result = run_varnel(dir.path, options);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, listing(progs.bytes, progs.offsets));
  EXPECT_EQ(untouched(dir.file("progs.dat"), progs.bytes), "");
}

}  // namespace
