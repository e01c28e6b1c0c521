// The userdefs.cfg parser on a complete image from the builder: for each text
// either the whole image it leaves or its exact message.
#include "core/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "image_diff.h"
#include "image_loader.h"
#include "progs_builder.h"
#include "settings_cases.h"
#include "slot_writes.h"

namespace {

using std::string_literals::operator""s;  // texts with zero bytes inside

// Globals, as in the tool, so that a read past a buffer lands in a redzone.
ProgramImage image;
SettingsText settings;
SlotTable table;
Error last;  // of the last parse

const Progs& progs() {
  static const Progs built = complete_progs();
  return built;
}

// Loads `text` the way the run does and parses it into a fresh copy of
// `bytes`; "" when the parse succeeds, else its message.
std::string parse(const std::string& text, const Bytes& bytes = progs().bytes) {
  load_image(image, bytes);
  locate_slots(image, table);
  if (!slots_complete(table)) throw std::logic_error("image lacks a slot");
  load_settings(settings, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  last = parse_settings(settings, table, image);
  return last.text;
}

Bytes image_bytes() { return Bytes(image.bytes, image.bytes + kLoadBound); }

// The builder's image, reset to the defaults, then the writes in order, with
// the zeros of the image behind the builder's bytes.
Bytes expected_image(const std::vector<Write>& writes) {
  std::vector<Write> all = defaults();
  all.insert(all.end(), writes.begin(), writes.end());
  Bytes bytes = stored(progs(), all);
  bytes.resize(kLoadBound, 0);
  return bytes;
}

void parses_to(const std::string& text, const std::vector<Write>& writes) {
  ASSERT_EQ(parse(text), "");
  EXPECT_EQ(image_difference(image_bytes(), expected_image(writes), places_of(progs())), "");
}

// After a failure the slots may hold the defaults and earlier values; every
// other byte is still the builder's.
void fails_with(const std::string& text, const std::string& message) {
  EXPECT_EQ(parse(text), message);
  Bytes want = progs().bytes;
  want.resize(kLoadBound, 0);
  EXPECT_EQ(outside_slots_difference(image_bytes(), want, progs().offsets), "");
}

const std::string kMap1 = "USER_MAP1", kMotd11 = "USER_MOTD1_1";

struct Accepted {
  const char* name;
  std::string text;
  std::vector<Write> writes;
};

TEST(ParseSettings, AcceptedTextsLeaveExactlyTheirValuesInTheSlots) {
  const std::string map15 = "abcdefghijklmno", motd40(40, 'w');
  const Accepted cases[] = {
      {"empty text", "", {}},
      {"blanks and comments only", " \t\r\n// a comment\n\n// last line, no line feed", {}},
      {"each kind of name, several statements on one line",
       "MAX_SUICIDES=\"7\";NUM_USER_MOTD_LINES=\"2\";USER_MAP0=\"dm1\";USER_MAP9=\"e1m9\";"
       "USER_MOTD1_1=\"Hello\";USER_MOTD2_5=\"mid\";USER_MOTD5_6=\"Bye\";",
       {{"MAX_SUICIDES", "7"},
        {"NUM_USER_MOTD_LINES", "2"},
        {"USER_MAP0", "dm1"},
        {"USER_MAP9", "e1m9"},
        {kMotd11, "Hello"},
        {"USER_MOTD2_5", "mid"},
        {"USER_MOTD5_6", "Bye"}}},
      {"blanks, line feeds and comments around '=' and after ';'",
       "USER_MAP1 // the name\n =\r\n\t// the value next\n \"abc\"; // done\n",
       {{kMap1, "abc"}}},
      {"empty value", "USER_MAP1=\"\";", {{kMap1, ""}}},
      {"empty value for a one-character slot", "MAX_SUICIDES=\"\";", {{"MAX_SUICIDES", ""}}},
      {"any one character for the one-character slots",
       "MAX_SUICIDES=\" \";NUM_USER_MOTD_LINES=\"a\";",
       {{"MAX_SUICIDES", " "}, {"NUM_USER_MOTD_LINES", "a"}}},
      {"map value of exactly its capacity", "USER_MAP1=\"" + map15 + "\";", {{kMap1, map15}}},
      {"message of exactly its capacity", "USER_MOTD1_1=\"" + motd40 + "\";", {{kMotd11, motd40}}},
      {"both escapes", "USER_MAP1=\"a\\\"b\\\\c\";", {{kMap1, "a\"b\\c"}}},
      {"escape as the last of 15 characters: 16 bytes between the quotes",
       "USER_MAP1=\"abcdefghijklmn\\\"\";",
       {{kMap1, "abcdefghijklmn\""}}},
      {"escape as the only character of a one-character slot",
       "MAX_SUICIDES=\"\\\\\";",
       {{"MAX_SUICIDES", "\\"}}},
      {"ordinary bytes inside a value",
       "USER_MOTD1_1=\" // = ; \t\r\x1a\x80\xc8\xff \";",
       {{kMotd11, " // = ; \t\r\x1a\x80\xc8\xff "}}},
      {"zero byte inside a value", "USER_MAP1=\"a\0b\";"s, {{kMap1, "a\0b"s}}},
      {"zero byte where a statement could begin ends the text",
       "USER_MAP1=\"a\";\0USER_MAP2=\"b\";"s,
       {{kMap1, "a"}}},
      {"zero byte after blanks, with bytes behind it",
       "USER_MAP1=\"a\"; \n\0garbage \"\\"s,
       {{kMap1, "a"}}},
      {"zero byte inside a comment ends the text", "// a note\0\nUSER_MAP2=\"b\";"s, {}},
      {"assigned twice: the later value, the earlier one's bytes behind its zero",
       "USER_MAP1=\"abcdef\";\nUSER_MAP1=\"xy\";",
       {{kMap1, "abcdef"}, {kMap1, "xy"}}},
      {"with carriage returns alone a comment runs to the end of the text",
       "// maps\rUSER_MAP1=\"a\";\rUSER_MAP2=\"b\";",
       {}},
  };
  for (const Accepted& c : cases) {
    SCOPED_TRACE(c.name);
    parses_to(c.text, c.writes);
  }
}

// Every refused text of the shared list, the ones also run end to end included,
// with the explanation a check prints at the message's line.
TEST(ParseSettings, EachFaultGivesItsMessageAndLine) {
  for (const RefusedSettings& c : refused_settings()) {
    SCOPED_TRACE(c.name);
    fails_with(c.text, c.message);
    EXPECT_EQ(std::string(last.why), c.explained);
    EXPECT_EQ(
        std::to_string(last.line),
        c.message.substr(c.message.rfind(' ') + 1, c.message.size() - c.message.rfind(' ') - 2));
  }
}

// The same text with each kind of line end: carriage returns count no line.
TEST(ParseSettings, LinesAreCountedByLineFeedsOnly) {
  struct Ends {
    const char* text;     // lines ended by '\n'
    const char* message;  // with %d for the line
    int line;             // with '\n' or "\r\n" ends
  } cases[] = {
      {"MAX_SUICIDES = \"5\";\nUSER_MAP1 = \"dm1\";\n\nUSER_MAP2 = \"dm2\"\nUSER_MAP3 = \"dm3\";\n",
       "Expected ';' at line %d\n", 4},
      {"MAX_SUICIDES = \"5\";\n\n\nUSER_MOTD1_1 =\n\n\"x\";\nUSER_MAP 1",
       "Bad USER_MAP def at line %d\n", 7},
      {"USER_MAP1\n=\n\"a\";USER_MAP2\n=\n\"abcdefghijklmnopq\";", "String too long at line %d\n",
       5},
  };
  for (const Ends& c : cases) {
    std::string lf = c.text, crlf, cr;
    for (char byte : lf) {
      crlf += byte == '\n' ? "\r\n" : std::string(1, byte);
      cr += byte == '\n' ? '\r' : byte;
    }
    char message[128];
    const std::pair<std::string, int> ends[] = {{lf, c.line}, {crlf, c.line}, {cr, 1}};
    for (const auto& [text, line] : ends) {
      SCOPED_TRACE(text);
      std::snprintf(message, sizeof message, c.message, line);
      fails_with(text, message);
    }
  }
}

struct Marked {
  std::string variable;
  std::string value;
  char letter;  // the marker reported; 0 when the value is stored
};

TEST(ParseSettings, ValuesHoldingASlotMarkerAreRefused) {
  const Marked cases[] = {
      {kMotd11, "stag", 's'},
      {kMotd11, "ntag", 'n'},
      {kMotd11, "ltag0", 'l'},
      {kMotd11, "ltag9", 'l'},
      {kMotd11, "mtag11", 'm'},
      {kMotd11, "mtag56", 'm'},
      {kMotd11, "Welcome backstage", 's'},
      {kMotd11, "stage at the start", 's'},
      {kMotd11, "ntag and stag: the first", 'n'},
      {kMotd11, "ltagx names nothing, stag does", 's'},
      {kMotd11, "mtag17 mtag25", 'm'},
      {kMotd11, "\0stag behind a zero"s, 's'},
      {kMap1, "abcdefghijkstag", 's'},  // "tag" ends the value
      {kMap1, "abcdefghimtag11", 'm'},  // both digits are the last characters
      {kMap1, "abcdefghijltag3", 'l'},  // the digit is the last character
      {kMotd11, "tagline: no letter inside the value", 0},
      {kMotd11, "ltag", 0},
      {kMotd11, "ltagx", 0},
      {kMotd11, "mtag1", 0},
      {kMotd11, "mtag17", 0},
      {kMotd11, "mtag61", 0},
      {kMotd11, "mtag01", 0},
      {kMotd11, "Stag", 0},
      {kMotd11, "s tag", 0},
      {kMotd11, "\xf3tag", 0},
      {kMap1, "abcdefghijkltag", 0},  // the digit would lie behind the value
      {kMap1, "abcdefghijmtag1", 0},  // the variant would lie behind the value
  };
  for (const Marked& c : cases) {
    SCOPED_TRACE(c.value);
    std::string text = "\n\n" + c.variable + " = \"" + c.value + "\"";
    if (c.letter == 0) {
      parses_to(text + ";", {{c.variable, c.value}});
    } else {
      // Refused before the missing ';' is seen, on the line of the value.
      fails_with(text, "Reserved text \""s + c.letter + "tag\" in value at line 3\n");
    }
  }
}

// A UTF-8 byte-order mark at the very start is passed over and counts no
// line; anywhere else its bytes are the text's own.
TEST(ParseSettings, AByteOrderMarkAtTheStartIsPassedOver) {
  const std::string mark = "\xEF\xBB\xBF";
  parses_to(mark, {});
  parses_to(mark + "USER_MAP1=\"a\";", {{kMap1, "a"}});
  parses_to(mark + " // a comment\r\nUSER_MAP1 = \"a\";", {{kMap1, "a"}});
  const struct {
    const char* name;
    std::string text;
    std::string message;
  } cases[] = {
      {"an error behind the mark", mark + "\nUSER_MAP1=\"a\" ;", "Expected ';' at line 2\n"},
      {"the mark on the second line", "\n" + mark + "USER_MAP1=\"a\";",
       "Unknown user var at line 2\n"},
      {"a second mark", mark + mark, "Unknown user var at line 1\n"},
      {"two bytes of a mark", "\xEF\xBBUSER_MAP1=\"a\";", "Unknown user var at line 1\n"},
      {"the mark of UTF-16", "\xFF\xFEU\0S\0"s, "Unknown user var at line 1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fails_with(c.text, c.message);
  }
}

// The run passes at most 16384 bytes; the last one gives way to the zero.
TEST(ParseSettings, TextIsCutAtItsLastBufferByte) {
  const std::string statement = "USER_MAP1=\"abc\";";
  const std::size_t fits = 16383 - statement.size();
  struct Cut {
    const char* name;
    std::string text;
    std::optional<std::string> message;  // nullopt: map 1 holds "abc"
  } cases[] = {
      {"16383 bytes are seen whole", std::string(fits, ' ') + statement, std::nullopt},
      {"the 16384th byte is dropped", std::string(fits + 1, ' ') + statement,
       "Expected ';' at line 1\n"},
      {"lines are counted up to the cut", std::string(fits + 1, '\n') + statement,
       "Expected ';' at line " + std::to_string(fits + 2) + "\n"},
      {"bytes past the cut are never read", std::string(fits, ' ') + statement + "bad \"\\",
       std::nullopt},
      {"a cut inside a value", std::string(fits + 4, ' ') + statement,
       "String too long at line 1\n"},
      {"a comment cut at the end", std::string(fits - 4, ' ') + statement + "// note\nbad",
       std::nullopt},
      {"a message opened on the last byte reads zeros past the buffer",
       std::string(16383 - 14, ' ') + "USER_MOTD1_1=\"" + "rest", "String too long at line 1\n"},
  };
  for (const Cut& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.message)
      fails_with(c.text, *c.message);
    else
      parses_to(c.text, {{kMap1, "abc"}});
  }
}

TEST(ResetSlots, WritesTheDefaultsInSlotTableOrder) {
  // A second suicides slot over the first bytes of map 2: the later marker
  // decides, and the map's empty default comes after "3".
  Bytes bytes = progs().bytes;
  std::size_t map2 = progs().offset_of("USER_MAP2");
  lay_bytes(bytes, map2 + 2, "stag");
  ASSERT_EQ(parse("", bytes), "");
  EXPECT_EQ(image.bytes[map2], 0);
  EXPECT_EQ(image.bytes[map2 + 1], 0);
  EXPECT_EQ(image.bytes[map2 + 2], 's');
}

}  // namespace
