// userdefs.cfg through the real binary: the bytes of every slot in progs.dat
// after a run, and bad settings that leave progs.dat as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progs_builder.h"
#include "run_tool.h"
#include "settings_cases.h"
#include "slot_writes.h"
#include "tool_messages.h"

namespace {

using std::string_literals::operator""s;  // texts with zero bytes inside

// Runs the tool on the builder's image and `userdefs`; gives progs.dat
// afterwards, and what changed in it if the run was to leave it untouched.
RunResult run_on(const Progs& progs, const std::string& userdefs, Bytes& after,
                 std::string* changes = nullptr) {
  TempDir dir;
  write_file(dir.file("progs.dat"), progs.bytes);
  write_file(dir.file("userdefs.cfg"), userdefs);
  RunResult result = run_varnel(dir.path);
  after = read_file(dir.file("progs.dat"));
  if (changes != nullptr) *changes = untouched(dir.file("progs.dat"), progs.bytes);
  return result;
}

void completes_with(const std::string& userdefs, const std::vector<Write>& writes) {
  Progs progs = complete_progs();
  Bytes after;
  RunResult result = run_on(progs, userdefs, after);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kSuccess);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(first_difference(after, stored(progs, writes)), "");
}

// A value as userdefs.cfg writes it: quote and backslash escaped.
std::string in_quotes(const std::string& value) {
  std::string text = "\"";
  for (char byte : value) {
    if (byte == '"' || byte == '\\') text += '\\';
    text += byte;
  }
  return text + "\"";
}

// The text of a row up to its first zero.
std::string row_text(const std::string& value) { return value.substr(0, value.find('\0')); }

TEST(Settings, EveryVariableReachesItsSlotAndNothingElseChanges) {
  // With five message lines every row keeps its place and gains a line feed.
  // One value per slot, in the order of the slot table: values[slot].
  std::vector<Write> values{{kSuicides, "9"}, {kLineCount, "5"}};
  for (int d = 0; d < 10; ++d) values.push_back({map_slot(d), "dm" + std::to_string(d)});
  values[map_slot(7)].value = "the \"end\" \\ 1xy";  // 15 characters, three of them escapes
  values[map_slot(8)].value = "";
  values[map_slot(9)].value = "e1m9e1m9e1m9e1m";
  for (int r = 1; r <= 5; ++r)
    for (int v = 1; v <= 6; ++v)
      values.push_back(
          {motd_slot(r, v), "Row " + std::to_string(r) + " of variant " + std::to_string(v)});
  values[motd_slot(1, 1)].value = std::string(39, '=');
  values[motd_slot(2, 3)].value = "\x8e\xc8\xc5\xcc\xd0 \x0e high \x1a";
  values[motd_slot(3, 4)].value = "";
  values[motd_slot(4, 5)].value = " // = ; \t\r inside ";
  values[motd_slot(5, 6)].value = "ab\0cd"s;

  std::string userdefs = "// userdefs.cfg of the test server\r\n\r\n";
  for (std::size_t i = 0; i < values.size(); ++i)
    userdefs += kSlots[values[i].slot].variable + " = "s + in_quotes(values[i].value) + ";" +
                (i % 3 == 2 ? "  // three to a line\r\n" : " ");

  std::vector<Write> writes = defaults();
  writes.insert(writes.end(), values.begin(), values.end());
  for (const Write& value : values)
    if (row_of(value.slot) > 0) writes.push_back({value.slot, row_text(value.value) + "\n"});
  completes_with(userdefs, writes);
}

TEST(Settings, EmptyUserdefsLeavesTheDefaults) {
  std::vector<Write> writes = defaults();
  for (int v = 1; v <= 6; ++v) {
    writes.push_back({motd_slot(1, v), help_line(v)});
    writes.push_back({motd_slot(4, v), help_line(v) + "\n"});
    writes.push_back({motd_slot(3, v), "\n"});
    writes.push_back({motd_slot(5, v), "\n"});
    writes.push_back({motd_slot(1, v), ""});
    writes.push_back({motd_slot(2, v), ""});
  }
  writes.push_back({kLineCount, "3"});
  completes_with("", writes);
}

TEST(Settings, OnlyTheFirst16383BytesAreSeen) {
  // The comment is cut by the end of the text; its line would be refused.
  std::string userdefs = "NUM_USER_MOTD_LINES = \"5\";\nUSER_MAP1 = \"abc\";\n// ";
  userdefs.resize(kBound + 10, 'x');
  userdefs += "\nnot a statement\n";
  userdefs.resize(20000, 'y');

  std::vector<Write> writes = defaults();
  writes.push_back({kLineCount, "5"});
  writes.push_back({map_slot(1), "abc"});
  for (std::size_t slot = 0; slot < kSlotCount; ++slot)
    if (row_of(slot) > 0) writes.push_back({slot, "\n"});
  completes_with(userdefs, writes);
}

// A userdefs.cfg saved with a UTF-8 byte-order mark gives the same progs.dat
// as the same file without it, and its errors name the same lines.
TEST(Settings, AByteOrderMarkChangesNothing) {
  const std::string mark = "\xEF\xBB\xBF";
  Bytes sample = read_file(VARNEL_SOURCE_DIR "/examples/userdefs.cfg");
  const std::string texts[] = {
      std::string(sample.begin(), sample.end()),
      "// maps\r\nUSER_MAP1 = \"dm1\";\r\nUSER_MAP2 = \"dm2\" ;\r\n",
      "\n\nUSER_MOTD6_1 = \"x\";",
  };
  Progs progs = complete_progs();
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 40));
    Bytes plain, marked;
    std::string plain_changes, marked_changes;
    RunResult without = run_on(progs, text, plain, &plain_changes);
    RunResult with = run_on(progs, mark + text, marked, &marked_changes);
    EXPECT_EQ(with.status, without.status);
    EXPECT_EQ(with.out, without.out);
    EXPECT_EQ(with.err, without.err);
    EXPECT_EQ(first_difference(marked, plain), "");
    if (without.status != 0) {
      EXPECT_EQ(marked_changes, "");
    }
  }
}

// The refused texts of the shared list that run end to end: the parser's
// message on standard error, and progs.dat not written at all.
TEST(Settings, BadSettingsLeaveProgsDatUnchanged) {
  Progs progs = complete_progs();
  for (const RefusedSettings& c : refused_settings()) {
    if (!c.end_to_end) continue;
    SCOPED_TRACE(c.name);
    Bytes after;
    std::string changes;
    RunResult result = run_on(progs, c.text, after, &changes);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, kReading);
    EXPECT_EQ(result.err, "Error: " + c.message);
    EXPECT_EQ(changes, "");
  }
}

}  // namespace
