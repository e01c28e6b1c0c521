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

namespace {

const std::string kVersionError =
    "Error: Bad progs.dat\nvarnel only works with Ostrum Server or Brindle Pellitor versions 4.0 "
    "and up.";

RunResult run_slots(const std::string& dir, std::vector<std::string> args = {}) {
  RunOptions options;
  options.args = std::move(args);
  options.binary_variable = "VARNEL_SLOTS_BIN";
  return run_varnel(dir, options);
}

// One listing line as the program prints it; `shown` is the value as listed.
std::string line(const SlotId& id, std::size_t offset, const std::string& shown) {
  return slot_head(id, offset) + shown + "\n";
}

std::string missing(const SlotId& id) {
  char text[64];
  std::snprintf(text, sizeof text, "%-19s missing\n", variable_of(id).c_str());
  return text;
}

// The line of the slot `id` at `offset` of `bytes`, its value escaped as listed.
std::string listed(const Bytes& bytes, const SlotId& id, std::size_t offset) {
  return line(id, offset, shown_value(bytes, id, offset));
}

// The listing of `bytes` whose slots lie at `offsets`, but for those `absent`.
std::string listing(const Bytes& bytes, const std::array<std::size_t, 42>& offsets,
                    const std::vector<std::size_t>& absent = {}) {
  std::string out;
  for (std::size_t i = 0; i < all_slots().size(); ++i) {
    bool is_absent = false;
    for (std::size_t a : absent) is_absent = is_absent || a == i;
    out += is_absent ? missing(all_slots()[i]) : listed(bytes, all_slots()[i], offsets[i]);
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
  for (std::size_t i = 0; i < all_slots().size(); ++i) {
    const SlotId& id = all_slots()[i];
    std::string stock = id.letter == 'l'   ? "dm" + std::to_string(id.index + 1)
                        : id.letter == 'm' ? "stock line " + std::to_string(id.index)
                                           : "2";
    expected += line(id, progs.offsets[i], "\"" + stock + "\"");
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
  lay_bytes(progs.bytes, progs.offsets[12], values[0] + '\0');  // USER_MOTD1_1
  lay_bytes(progs.bytes, progs.offsets[13], values[1] + '\0');
  lay_bytes(progs.bytes, progs.offsets[14], values[2] + '\0');
  lay_bytes(progs.bytes, progs.offsets[2], std::string(16, 'x'));  // USER_MAP0, no zero
  write_file(dir.file("progs.dat"), progs.bytes);
  RunResult result = run_slots(dir.path);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_NE(result.out.find(line(all_slots()[12], progs.offsets[12], R"("a\"b\\c\n d")")),
            std::string::npos);
  EXPECT_NE(result.out.find(line(all_slots()[13], progs.offsets[13], R"("\x01\x1F\x7F\x80\xFF")")),
            std::string::npos);
  EXPECT_NE(result.out.find(line(all_slots()[14], progs.offsets[14], R"("~ \x09\x0D")")),
            std::string::npos);
  EXPECT_NE(result.out.find(line(all_slots()[2], progs.offsets[2],
                                 "\"" + std::string(15, 'x') + "\" unterminated")),
            std::string::npos);
  EXPECT_EQ(result.out, listing(progs.bytes, progs.offsets));
  EXPECT_EQ(untouched(dir.file("progs.dat"), progs.bytes), "");
}

// Files whose markers are not all usable: the listing shows what the tool would
// find, and an incomplete file ends with the version message, as varnel does.
struct OddFile {
  const char* name;
  Bytes bytes;
  std::array<std::size_t, 42> offsets;  // where each slot is found
  std::vector<std::size_t> missing;     // indices into all_slots()
};

void odd_files(std::vector<OddFile>& files) {
  {
    Progs progs = complete_progs();
    lay_bytes(progs.bytes, progs.offsets[41] + 41, "mtag57");  // row 5 variant 6 gone
    files.push_back({"LastMessageMarkerMissing", progs.bytes, progs.offsets, {41}});
  }
  {
    Progs progs = complete_progs();
    lay_marker(progs.bytes, all_slots()[0], 3000);  // a second "stag" further on
    std::array<std::size_t, 42> offsets = progs.offsets;
    offsets[0] = 3000;
    files.push_back({"LaterDuplicateDecides", progs.bytes, offsets, {}});
  }
  {
    // Markers of a file longer than the 16 KB looked at: one beyond them is not found.
    Progs progs = complete_progs(20000, 100, 5);
    lay_bytes(progs.bytes, progs.offsets[2] + 16, "Xtag0");
    lay_marker(progs.bytes, all_slots()[2], 16384);
    files.push_back({"MarkerBeyondTheFirst16KBIsNotFound", progs.bytes, progs.offsets, {2}});
  }
  {
    // "stag" whose "g" ends the file is found.
    Progs progs = complete_progs(4096);
    lay_bytes(progs.bytes, progs.offsets[0] + 2, "Xtag");
    lay_marker(progs.bytes, all_slots()[0], 4090);
    ASSERT_EQ(progs.bytes.size(), 4096u);
    std::array<std::size_t, 42> offsets = progs.offsets;
    offsets[0] = 4090;
    files.push_back({"StagEndingTheFileIsFound", progs.bytes, offsets, {}});
  }
  {
    // "ltag" whose "g" ends the file has no room for its digit.
    Progs progs = complete_progs(4096);
    lay_bytes(progs.bytes, progs.offsets[3] + 16, "Xtag1");
    lay_bytes(progs.bytes, 4092, "ltag");
    files.push_back({"LtagEndingTheFileNamesNoSlot", progs.bytes, progs.offsets, {3}});
  }
  {
    // A marker so near the start that its slot would begin before the file.
    Progs progs = complete_progs();
    lay_bytes(progs.bytes, progs.offsets[1] + 2, "Xtag");
    lay_bytes(progs.bytes, 0, "ntag");
    files.push_back({"MarkerTooNearTheStartNamesNoSlot", progs.bytes, progs.offsets, {1}});
  }
  {
    std::vector<std::size_t> all;
    for (std::size_t i = 0; i < 42; ++i) all.push_back(i);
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
      {"TwoArguments",
       {"progs.dat", "more"},
       "Error: Too many arguments\nUsage: varnel-slots [FILE | --help | --version]\n"},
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
  if (!can_run_unprivileged()) GTEST_SKIP() << "cannot drop root to make the mode hold";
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
