// userdefs.cfg through the real binary: the bytes of every slot in progs.dat
// after a run, and bad settings that leave progs.dat as it was.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "progs_builder.h"
#include "run_tool.h"

namespace {

using std::string_literals::operator""s;  // texts with zero bytes inside

const std::string kReading =
    "*** Running varnel ***\nReading progs.dat...\nReading userdefs.cfg...\n";
const std::string kWriting = "Writing progs.dat...\nDone.\n";
constexpr std::size_t kBound = 16384;  // bytes of userdefs.cfg the tool reads

std::size_t offset_of(const Progs& progs, const SlotId& id) {
  for (std::size_t i = 0; i < all_slots().size(); ++i) {
    const SlotId& slot = all_slots()[i];
    if (slot.letter == id.letter && slot.index == id.index && slot.variant == id.variant)
      return progs.offsets[i];
  }
  throw std::invalid_argument("no such slot");
}

// One text stored in a slot: its bytes, then a zero.
struct Write {
  SlotId slot;
  std::string value;
};

// The settings defaults, as every run stores them first.
std::vector<Write> defaults() {
  std::vector<Write> writes{{{'s'}, "3"}, {{'n'}, "0"}};
  for (const SlotId& id : all_slots())
    if (id.letter == 'l' || id.letter == 'm') writes.push_back({id, ""});
  return writes;
}

// The builder's bytes with the writes applied in order.
Bytes stored(const Progs& progs, const std::vector<Write>& writes) {
  Bytes bytes = progs.bytes;
  for (const Write& write : writes)
    lay_bytes(bytes, offset_of(progs, write.slot), write.value + '\0');
  return bytes;
}

// "" when equal, else the first offset that differs.
std::string first_difference(const Bytes& got, const Bytes& want) {
  if (got.size() != want.size()) return "length " + std::to_string(got.size());
  for (std::size_t i = 0; i < want.size(); ++i)
    if (got[i] != want[i])
      return "offset " + std::to_string(i) + ": " + std::to_string(got[i]) + " instead of " +
             std::to_string(want[i]);
  return "";
}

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
  EXPECT_EQ(result.out, kReading + kWriting);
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
  std::vector<Write> values{{{'s'}, "9"}, {{'n'}, "5"}};
  for (int d = 0; d < 10; ++d) values.push_back({{'l', d}, "dm" + std::to_string(d)});
  values[2 + 7].value = "the \"end\" \\ 1xy";  // 15 characters, three of them escapes
  values[2 + 8].value = "";
  values[2 + 9].value = "e1m9e1m9e1m9e1m";
  for (int r = 1; r <= 5; ++r)
    for (int v = 1; v <= 6; ++v)
      values.push_back(
          {{'m', r, v}, "Row " + std::to_string(r) + " of variant " + std::to_string(v)});
  const std::size_t motd = 12;  // index of row 1, variant 1
  values[motd].value = std::string(39, '=');
  values[motd + 8].value = "\x8e\xc8\xc5\xcc\xd0 \x0e high \x1a";  // row 2, variant 3
  values[motd + 15].value = "";                                    // row 3, variant 4
  values[motd + 22].value = " // = ; \t\r inside ";                // row 4, variant 5
  values[motd + 29].value = "ab\0cd"s;                             // row 5, variant 6

  std::string userdefs = "// userdefs.cfg of the test server\r\n\r\n";
  for (std::size_t i = 0; i < values.size(); ++i)
    userdefs += variable_of(values[i].slot) + " = " + in_quotes(values[i].value) + ";" +
                (i % 3 == 2 ? "  // three to a line\r\n" : " ");

  std::vector<Write> writes = defaults();
  writes.insert(writes.end(), values.begin(), values.end());
  for (const Write& value : values)
    if (value.slot.letter == 'm') writes.push_back({value.slot, row_text(value.value) + "\n"});
  completes_with(userdefs, writes);
}

// The built-in help line of a variant, as the layout installs it for "0".
std::string help_line(int variant) {
  const std::string plain = "type \xC8\xC5\xCC\xD0\xAD\xD3\xC5\xD2\xD6\xC5\xD2 in console for help";
  switch (variant) {
    case 1: return plain;
    case 3:
      return "\x0E"
             "type HELP-SERVER in console for help"
             "\x0E";
    case 5: return "\x0E" + plain + "\x0E";
    default: return "\x8E" + plain + "\x8E";
  }
}

TEST(Settings, EmptyUserdefsLeavesTheDefaults) {
  std::vector<Write> writes = defaults();
  for (int v = 1; v <= 6; ++v) {
    writes.push_back({{'m', 1, v}, help_line(v)});
    writes.push_back({{'m', 4, v}, help_line(v) + "\n"});
    writes.push_back({{'m', 3, v}, "\n"});
    writes.push_back({{'m', 5, v}, "\n"});
    writes.push_back({{'m', 1, v}, ""});
    writes.push_back({{'m', 2, v}, ""});
  }
  writes.push_back({{'n'}, "3"});
  completes_with("", writes);
}

TEST(Settings, OnlyTheFirst16383BytesAreSeen) {
  // The comment is cut by the end of the text; its line would be refused.
  std::string userdefs = "NUM_USER_MOTD_LINES = \"5\";\nUSER_MAP1 = \"abc\";\n// ";
  userdefs.resize(kBound + 10, 'x');
  userdefs += "\nnot a statement\n";
  userdefs.resize(20000, 'y');

  std::vector<Write> writes = defaults();
  writes.push_back({{'n'}, "5"});
  writes.push_back({{'l', 1}, "abc"});
  for (const SlotId& id : all_slots())
    if (id.letter == 'm') writes.push_back({id, "\n"});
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

struct Refused {
  const char* name;
  std::string userdefs;
  std::string message;
};

TEST(Settings, BadSettingsLeaveProgsDatUnchanged) {
  std::string cut(kBound - 15, ' ');  // the value's second byte is the dropped 16384th
  cut += "USER_MAP1 = \"abc\";\n";
  cut.resize(20000, ' ');
  const Refused cases[] = {
      {"unknown name after a good statement", "USER_MAP1 = \"dm1\";\r\nuser_map2 = \"dm2\";\r\n",
       "Unknown user var at line 2\n"},
      {"row 6", "USER_MOTD6_1 = \"x\";", "Bad USER_MOTD def at line 1\n"},
      {"map without its digit", "USER_MAP = \"x\";", "Bad USER_MAP def at line 1\n"},
      {"USER_MAP10", "USER_MAP10 = \"x\";", "Expected '=' at line 1\n"},
      {"value without quotes", "USER_MAP1 = dm1;", "Expected '\"' at line 1\n"},
      {"no ';' behind the value", "\n\nUSER_MAP1 = \"dm1\"\nUSER_MAP2 = \"dm2\";",
       "Expected ';' at line 3\n"},
      {"line feed in a value", "\r\nUSER_MOTD1_1 = \"Welcome\n\";",
       "Newline inside sting at line 2\n"},
      {"bad escape", "USER_MAP1 = \"a\\b\";", "Bad escape sequence at line 1\n"},
      {"map value of 16", "USER_MAP1 = \"abcdefghijklmnop\";", "String too long at line 1\n"},
      {"value open at the end", "USER_MAP1 = \"abc", "String too long at line 1\n"},
      {"marker in a value", "// greeting\r\nUSER_MOTD1_1 = \"Welcome backstage\";",
       "Reserved text \"stag\" in value at line 2\n"},
      {"zero byte inside a value: the text goes on",
       "USER_MOTD1_1 = \"a\0b\";\nUSER_MAP1 = \"x\" ;"s, "Expected ';' at line 2\n"},
      {"more than 16384 bytes, cut inside a value", cut, "String too long at line 1\n"},
  };
  Progs progs = complete_progs();
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes after;
    std::string changes;
    RunResult result = run_on(progs, c.userdefs, after, &changes);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, kReading);
    EXPECT_EQ(result.err, "Error: " + c.message);
    EXPECT_EQ(changes, "");
  }
}

}  // namespace
