// varnel --dry-run against the run itself: every case is run twice, on copies
// of one game directory, once with -n and once without. A failing case fails
// alike in both and the dry run leaves progs.dat untouched; a completed one
// lists exactly the slots whose values the run changed, and a dry run after
// the run lists none.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "progs_builder.h"
#include "run_tool.h"
#include "slot_listing.h"
#include "tool_messages.h"

namespace {

RunOptions dry(const char* flag = "--dry-run") {
  RunOptions options;
  options.args = {flag};
  return options;
}

// A game directory; nullptr leaves a file out.
struct Game {
  Game(const Bytes* progs, const char* userdefs) {
    if (progs != nullptr) write_file(dir.file("progs.dat"), *progs);
    if (userdefs != nullptr) write_file(dir.file("userdefs.cfg"), std::string(userdefs));
  }
  TempDir dir;
};

// What the dry run prints in place of the write, for a run that turned
// `before` into `after`: a line for each slot whose text changed, in
// slot-table order, and the closing line.
std::string changes(const Progs& layout, const Bytes& before, const Bytes& after) {
  std::string lines;
  std::size_t count = 0;
  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
    std::size_t offset = layout.offsets[slot];
    std::string now = shown_value(before, slot, offset), then = shown_value(after, slot, offset);
    if (now == then) continue;
    lines += slot_head(slot, offset) + now + " -> " + then + "\n";
    ++count;
  }
  if (count == 0) return "No slot would change; nothing written.\n";
  return lines + std::to_string(count) + (count == 1 ? " slot" : " slots") +
         " would change; nothing written.\n";
}

struct Case {
  const char* name;
  Progs layout;          // the builder's image; its offsets name the slots
  const char* userdefs;  // nullptr: no userdefs.cfg
  bool has_progs = true;
};

TEST(DryRun, ListsWhatTheRunChangesAndFailsWhereItFails) {
  Progs plain = complete_progs();
  Progs stocked = sample_progs();
  Progs s_in_front = complete_progs();
  s_in_front.bytes[s_in_front.offsets[motd_slot(4, 2)] - 1] = 's';
  // Full slots without a zero, whose characters the run writes again and ends.
  Progs unterminated = complete_progs();
  lay_bytes(unterminated.bytes, unterminated.offsets[kSuicides], "3X");
  lay_bytes(unterminated.bytes, unterminated.offsets[map_slot(0)], "abcdefghijklmnoX");
  Progs incomplete = complete_progs();
  const std::size_t last = motd_slot(5, 6);
  incomplete.bytes[incomplete.offsets[last] + kSlots[last].capacity + 1] = 'X';  // its marker
  const std::string forty =
      "NUM_USER_MOTD_LINES = \"1\";\nUSER_MOTD1_1 = \"" + std::string(40, 'x') + "\";\n";
  Bytes sample = read_file(VARNEL_SOURCE_DIR "/examples/userdefs.cfg");
  const std::string sample_text(sample.begin(), sample.end());
  const Case cases[] = {
      // Completed runs.
      {"an empty userdefs.cfg", plain, ""},
      {"the sample over stock texts", stocked, sample_text.c_str()},
      {"one map", stocked, "USER_MAP3 = \"e1m3\";\n"},
      {"values equal to the stock ones", stocked,
       "MAX_SUICIDES = \"2\";\nUSER_MAP0 = \"dm1\";\nNUM_USER_MOTD_LINES = \"5\";\n"},
      {"escapes and bytes that are not printable", plain,
       "USER_MAP1 = \"a\\\"b\\\\c\";\nUSER_MOTD1_1 = \"\xC8\x0E\t\";\nNUM_USER_MOTD_LINES = "
       "\"2\";\n"},
      {"slots that the run only terminates", unterminated, "USER_MAP0 = \"abcdefghijklmno\";\n"},
      // Failing runs.
      {"a syntax error", plain, "USER_MAP1 = \"dm1\" ;\n"},
      {"a bad line count", plain, "NUM_USER_MOTD_LINES = \"7\";\n"},
      {"a 40-character line", plain, forty.c_str()},
      {"a value that would make a marker", s_in_front,
       "NUM_USER_MOTD_LINES = \"1\";\nUSER_MOTD1_2 = \"tag team tonight\";\n"},
      {"a slot missing", incomplete, ""},
      {"no userdefs.cfg", plain, nullptr},
      {"no progs.dat", plain, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes* progs = c.has_progs ? &c.layout.bytes : nullptr;
    Game for_real(progs, c.userdefs), for_show(progs, c.userdefs);
    RunResult run = run_varnel(for_real.dir.path);
    RunResult shown = run_varnel(for_show.dir.path, dry());
    EXPECT_EQ(shown.status, run.status);
    EXPECT_EQ(shown.err, run.err);
    if (c.has_progs) {
      EXPECT_EQ(untouched(for_show.dir.file("progs.dat"), c.layout.bytes), "");
    }
    if (run.status != 0) {
      // The same progress lines up to the same error.
      EXPECT_EQ(shown.out, run.out);
      continue;
    }
    ASSERT_EQ(run.out, kSuccess);
    Bytes after = read_file(for_real.dir.file("progs.dat"));
    EXPECT_EQ(shown.out, kReading + changes(c.layout, c.layout.bytes, after));

    // Over the file the run has just written, with the same userdefs.cfg.
    write_file(for_real.dir.file("progs.dat"), after);
    RunResult again = run_varnel(for_real.dir.path, dry("-n"));
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, kReading + "No slot would change; nothing written.\n");
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(untouched(for_real.dir.file("progs.dat"), after), "");
  }
}

TEST(DryRun, OneChangeIsCountedInTheSingular) {
  Progs plain = complete_progs();
  Game game(&plain.bytes, "USER_MAP1 = \"dm1\";\n");
  // After this run every slot but map 1 holds what a run with "dm2" leaves.
  RunResult first = run_varnel(game.dir.path);
  ASSERT_EQ(first.status, 0);
  Bytes after = read_file(game.dir.file("progs.dat"));
  write_file(game.dir.file("userdefs.cfg"), std::string("USER_MAP1 = \"dm2\";\n"));
  write_file(game.dir.file("progs.dat"), after);
  RunResult shown = run_varnel(game.dir.path, dry("-n"));
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.out, kReading + slot_head(map_slot(1), plain.offsets[map_slot(1)]) +
                           "\"dm1\" -> \"dm2\"\n1 slot would change; nothing written.\n");
  EXPECT_EQ(untouched(game.dir.file("progs.dat"), after), "");
}

TEST(DryRun, WriteProtectedFilesFailAsTheRunFails) {
  if (!can_run_unprivileged()) GTEST_SKIP() << no_unprivileged_user();
  Progs plain = complete_progs();
  for (const char* name : {"progs.dat", "userdefs.cfg"}) {
    SCOPED_TRACE(name);
    Game game(&plain.bytes, "");
    chmod(game.dir.file("progs.dat").c_str(), 0666);
    chmod(game.dir.file("userdefs.cfg").c_str(), 0666);
    chmod(game.dir.file(name).c_str(), 0444);
    RunOptions options = dry();
    options.unprivileged = true;
    RunResult shown = run_varnel(game.dir.path, options);
    EXPECT_EQ(shown.status, 1);
    EXPECT_EQ(shown.err, "Error: Cannot open " + std::string(name) + "\n");
    EXPECT_EQ(untouched(game.dir.file("progs.dat"), plain.bytes), "");
  }
}

}  // namespace
