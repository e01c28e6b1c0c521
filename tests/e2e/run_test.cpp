// The whole run through the real binary: output, status and the bytes of
// progs.dat for successful and failing runs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "progs_builder.h"
#include "run_tool.h"
#include "tool_messages.h"

namespace {

RunOptions combined() {
  RunOptions options;
  options.combined = true;
  return options;
}

// A game directory for one case; nullptr leaves a file out.
struct Case {
  const char* name;
  Bytes progs;
  const char* userdefs;  // nullptr: no userdefs.cfg
  RunOptions options;
  int status;
  std::string out;
  std::string err;
  bool progs_changes;
};

Bytes without(const Bytes& bytes, const std::string& marker) {
  Bytes copy = bytes;
  for (std::size_t i = 0; i + marker.size() <= copy.size(); ++i)
    if (std::equal(marker.begin(), marker.end(), copy.begin() + i)) copy[i] = 'X';
  return copy;
}

// `complete` with the marker of row 5, variant 6 moved to `marker` in a file
// longer than the bound.
Bytes last_marker_at(const Bytes& complete, std::size_t marker) {
  Bytes bytes = filler(kBound + 400, 9);
  Bytes front = without(complete, "mtag56");
  std::copy(front.begin(), front.end(), bytes.begin());
  const std::size_t last = motd_slot(5, 6);
  lay_marker(bytes, last, marker - (kSlots[last].capacity + 1));
  return bytes;
}

void check(const Case& c, bool progs_present = true) {
  TempDir dir;
  if (progs_present) write_file(dir.file("progs.dat"), c.progs);
  if (c.userdefs != nullptr) write_file(dir.file("userdefs.cfg"), std::string(c.userdefs));
  RunResult result = run_varnel(dir.path, c.options);
  EXPECT_EQ(result.status, c.status) << c.name;
  EXPECT_EQ(result.out, c.out) << c.name;
  EXPECT_EQ(result.err, c.err) << c.name;
  if (progs_present && !c.progs_changes) {
    EXPECT_EQ(untouched(dir.file("progs.dat"), c.progs), "") << c.name;
  }
}

TEST(Run, FailingRunsLeaveProgsDatUnchanged) {
  Bytes complete = complete_progs().bytes;
  // "mtag" ends at the bound; its row and variant digits are never read.
  Bytes digits_past_bound = last_marker_at(complete, kBound - 4);
  const Case cases[] = {
      {"slot of row 5 variant 6 missing",
       without(complete, "mtag56"),
       "",
       {},
       1,
       kBanner + kReadProgs,
       kVersionError,
       false},
      {"empty progs.dat", {}, "", {}, 1, kBanner + kReadProgs, kVersionError, false},
      {"slot missing and no userdefs.cfg",
       without(complete, "stag"),
       nullptr,
       {},
       1,
       kBanner + kReadProgs,
       kVersionError,
       false},
      {"no userdefs.cfg",
       complete,
       nullptr,
       {},
       1,
       kBanner + kReadProgs,
       "Error: Cannot open userdefs.cfg\n",
       false},
      {"both streams into one file", complete, nullptr, combined(), 1,
       kBanner + kReadProgs + "Error: Cannot open userdefs.cfg\n", "", false},
      {"version message last in one file", Bytes(50, 0xFF), "", combined(), 1,
       kBanner + kReadProgs + kVersionError, "", false},
      {"digits of the last marker past the first 16384 bytes",
       digits_past_bound,
       "",
       {},
       1,
       kBanner + kReadProgs,
       kVersionError,
       false},
  };
  for (const Case& c : cases) check(c);
}

TEST(Run, WithoutProgsDatOnlyTheBannerIsPrinted) {
  check({"no progs.dat", {}, "", {}, 1, kBanner, "Error: Cannot open progs.dat\n", false}, false);
}

TEST(Run, CompletedRunPrintsFiveLinesAndKeepsTheFileLength) {
  Progs small = complete_progs(3000);
  Bytes large = filler(kBound + 5000, 3);
  std::copy(small.bytes.begin(), small.bytes.end(), large.begin());
  const Case cases[] = {
      {"short file", small.bytes, "", {}, 0, kSuccess, "", true},
      {"longer than the bound", large, "", {}, 0, kSuccess, "", true},
      {"last marker ends at the bound",
       last_marker_at(small.bytes, kBound - 6),
       "",
       {},
       0,
       kSuccess,
       "",
       true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_file(dir.file("progs.dat"), c.progs);
    write_file(dir.file("userdefs.cfg"), std::string(c.userdefs));
    RunResult result = run_varnel(dir.path, c.options);
    EXPECT_EQ(result.status, 0) << c.name;
    EXPECT_EQ(result.out, kSuccess) << c.name;
    EXPECT_EQ(result.err, "") << c.name;
    Bytes after = read_file(dir.file("progs.dat"));
    ASSERT_EQ(after.size(), c.progs.size()) << c.name;
    // Bytes past the bound are never touched.
    EXPECT_TRUE(std::equal(after.begin() + std::min(after.size(), kBound), after.end(),
                           c.progs.begin() + std::min(after.size(), kBound)))
        << c.name;
  }
}

TEST(Run, ByteFFIsDataInBothFiles) {
  // A progs.dat of 0xFF bytes but for its markers, slot bytes included.
  Progs layout = complete_progs(3000);
  Bytes progs(3000, 0xFF);
  for (std::size_t slot = 0; slot < kSlotCount; ++slot)
    lay_marker(progs, slot, layout.offsets[slot]);
  // Defaults, every slot emptied by its first byte, then the layout of an
  // unset line count; every byte behind a written zero stays 0xFF. Row 1 got
  // the help line before it moved down and keeps all of it but its first byte.
  Bytes reset = progs;
  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
    int row = row_of(slot);
    std::string text;
    if (slot == kSuicides || slot == kLineCount) text = "3";
    if (row == 1) text = '\0' + help_line(variant_of(slot)).substr(1);
    if (row == 3 || row == 5) text = "\n";
    if (row == 4) text = help_line(variant_of(slot)) + "\n";
    lay_bytes(reset, layout.offsets[slot], text + '\0');
  }
  // A 0xFF byte in userdefs.cfg ends nothing: the statement behind it is read.
  Bytes with_map = reset;
  lay_bytes(with_map, layout.offsets[map_slot(3)], std::string("a\xFFz") + '\0');
  const struct {
    const char* name;
    std::string userdefs;
    const Bytes& expected;
  } cases[] = {
      {"empty userdefs.cfg", "", reset},
      {"0xFF in a comment and a value", "// \xFF\xFF\nUSER_MAP3 = \"a\xFFz\";\n", with_map},
  };
  for (const auto& c : cases) {
    TempDir dir;
    write_file(dir.file("progs.dat"), progs);
    write_file(dir.file("userdefs.cfg"), c.userdefs);
    RunResult result = run_varnel(dir.path);
    EXPECT_EQ(result.status, 0) << c.name;
    EXPECT_EQ(result.out, kSuccess) << c.name;
    EXPECT_EQ(result.err, "") << c.name;
    EXPECT_EQ(read_file(dir.file("progs.dat")), c.expected) << c.name;
  }
}

TEST(Run, WriteProtectedFilesCannotBeOpened) {
  if (!can_run_unprivileged()) GTEST_SKIP() << no_unprivileged_user();
  Bytes complete = complete_progs().bytes;
  struct Protected {
    const char* name;
    mode_t progs_mode, user_mode;
    std::string out, err;
  } cases[] = {
      {"read-only progs.dat", 0444, 0666, kBanner, "Error: Cannot open progs.dat\n"},
      {"read-only userdefs.cfg", 0666, 0444, kBanner + kReadProgs,
       "Error: Cannot open userdefs.cfg\n"},
  };
  for (const Protected& c : cases) {
    TempDir dir;
    write_file(dir.file("progs.dat"), complete);
    write_file(dir.file("userdefs.cfg"), std::string(""));
    chmod(dir.file("progs.dat").c_str(), c.progs_mode);
    chmod(dir.file("userdefs.cfg").c_str(), c.user_mode);
    RunOptions options;
    options.unprivileged = true;
    RunResult result = run_varnel(dir.path, options);
    EXPECT_EQ(result.status, 1) << c.name;
    EXPECT_EQ(result.out, c.out) << c.name;
    EXPECT_EQ(result.err, c.err) << c.name;
    EXPECT_EQ(untouched(dir.file("progs.dat"), complete), "") << c.name;
  }
}

}  // namespace
