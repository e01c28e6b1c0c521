// The whole run through the real binary: output, status and the bytes of
// progs.dat for successful and failing runs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "progs_builder.h"
#include "run_tool.h"

namespace {

const std::string kBanner = "*** Running varnel ***\n";
const std::string kReadProgs = "Reading progs.dat...\n";
const std::string kReadUser = "Reading userdefs.cfg...\n";
const std::string kSuccess = kBanner + kReadProgs + kReadUser + "Writing progs.dat...\nDone.\n";
constexpr std::size_t kBound = 16384;  // bytes of progs.dat the tool reads and rewrites

RunOptions with_args(std::vector<std::string> args) {
  RunOptions options;
  options.args = std::move(args);
  return options;
}

RunOptions combined() {
  RunOptions options;
  options.combined = true;
  return options;
}

const std::string kVersion =
    "Error: Bad progs.dat\nvarnel only works with Ostrum Server or Brindle Pellitor versions 4.0 "
    "and up.";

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

void check(const Case& c, bool progs_present = true) {
  TempDir dir;
  if (progs_present) write_file(dir.file("progs.dat"), c.progs);
  if (c.userdefs != nullptr) write_file(dir.file("userdefs.cfg"), std::string(c.userdefs));
  RunResult result = run_varnel(dir.path, c.options);
  EXPECT_EQ(result.status, c.status) << c.name;
  EXPECT_EQ(result.out, c.out) << c.name;
  EXPECT_EQ(result.err, c.err) << c.name;
  if (progs_present && !c.progs_changes) {
    EXPECT_EQ(read_file(dir.file("progs.dat")), c.progs) << c.name;
  }
}

TEST(Run, FailingRunsLeaveProgsDatUnchanged) {
  Bytes complete = complete_progs().bytes;
  const Case cases[] = {
      {"slot of row 5 variant 6 missing",
       without(complete, "mtag56"),
       "",
       {},
       1,
       kBanner + kReadProgs,
       kVersion,
       false},
      {"empty progs.dat", {}, "", {}, 1, kBanner + kReadProgs, kVersion, false},
      {"slot missing and no userdefs.cfg",
       without(complete, "stag"),
       nullptr,
       {},
       1,
       kBanner + kReadProgs,
       kVersion,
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
       kBanner + kReadProgs + kVersion, "", false},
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
      {"arguments are ignored", small.bytes, "", with_args({"-h", "--version", "x"}), 0, kSuccess,
       "", true},
      {"longer than the bound", large, "", {}, 0, kSuccess, "", true},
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

TEST(Run, WriteProtectedFilesCannotBeOpened) {
  if (!can_run_unprivileged())
    GTEST_SKIP() << "running as root without setpriv: file modes do not stop root";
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
    EXPECT_EQ(read_file(dir.file("progs.dat")), complete) << c.name;
  }
}

}  // namespace
