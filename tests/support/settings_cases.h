// The settings texts the tool refuses, with the exact message each one gives:
// one list that the parser's unit test and the end-to-end run both walk, so
// that the two levels never disagree about a case.
#pragma once

#include <string>
#include <vector>

#include "tool_messages.h"

/// A refused userdefs.cfg: its message as printed behind "Error: ".
struct RefusedSettings {
  const char* name;
  std::string text;
  std::string message;
  bool end_to_end = false;  ///< also run through the real binary, not only the parser
};

/// Every case runs through the parser; those marked end_to_end also run
/// through the binary, where progs.dat must be left as it was.
inline const std::vector<RefusedSettings>& refused_settings() {
  using namespace std::string_literals;  // texts with zero bytes inside
  static const std::vector<RefusedSettings> cases = [] {
    const std::string map16 = "abcdefghijklmnop", motd41(41, 'w');
    std::string cut(16384 - 15, ' ');  // the value's second byte is the dropped 16384th
    cut += "USER_MAP1 = \"abc\";\n";
    cut.resize(20000, ' ');
    return std::vector<RefusedSettings>{
        // Names.
        {"lower-case name", "max_suicides=\"1\";", "Unknown user var at line 1\n"},
        {"unknown name after a good statement", "USER_MAP1 = \"dm1\";\r\nuser_map2 = \"dm2\";\r\n",
         "Unknown user var at line 2\n", true},
        {"line beginning with '#'", "# note\n", "Unknown user var at line 1\n"},
        {"single slash", "\n/ note\n", "Unknown user var at line 2\n"},
        {"statement beginning with '='", "=\"a\";", "Unknown user var at line 1\n"},
        {"zero byte inside a fixed word", "MAX_\0SUICIDES=\"1\";"s, "Unknown user var at line 1\n"},
        {"0x1A behind the last statement", "USER_MAP1=\"a\";\r\n\x1a",
         "Unknown user var at line 2\n"},
        {"USER_MAP and a blank", "USER_MAP = \"x\";", "Bad USER_MAP def at line 1\n", true},
        {"USER_MAP and a letter", "USER_MAPx=\"a\";", "Bad USER_MAP def at line 1\n"},
        {"USER_MAP and a high byte", "USER_MAP\xb1=\"a\";", "Bad USER_MAP def at line 1\n"},
        {"USER_MAP at the end of the text", "USER_MAP", "Bad USER_MAP def at line 1\n"},
        {"row 0", "USER_MOTD0_1=\"a\";", "Bad USER_MOTD def at line 1\n"},
        {"row 6", "USER_MOTD6_1 = \"x\";", "Bad USER_MOTD def at line 1\n", true},
        {"variant 0", "USER_MOTD1_0=\"a\";", "Bad USER_MOTD def at line 1\n"},
        {"variant 7", "USER_MOTD1_7=\"a\";", "Bad USER_MOTD def at line 1\n"},
        {"dash for the underscore", "USER_MOTD1-1=\"a\";", "Bad USER_MOTD def at line 1\n"},
        {"USER_MOTD at the end of the text", "USER_MOTD", "Bad USER_MOTD def at line 1\n"},
        {"USER_MOTD1_ at the end of the text", "USER_MOTD1_", "Bad USER_MOTD def at line 1\n"},
        // What follows a name.
        {"USER_MAP10: the 0 stands where '=' is due", "USER_MAP10 = \"x\";",
         "Expected '=' at line 1\n", true},
        {"MAX_SUICIDES2", "MAX_SUICIDES2=\"1\";", "Expected '=' at line 1\n"},
        {"USER_MOTD1_12", "USER_MOTD1_12=\"a\";", "Expected '=' at line 1\n"},
        {"no '='", "USER_MAP1 \"a\";", "Expected '=' at line 1\n"},
        {"text ends after the name", "USER_MAP1", "Expected '=' at line 1\n"},
        {"text ends in a comment after the name", "USER_MAP1 // no value\n// none",
         "Expected '=' at line 2\n"},
        {"value without quotes", "USER_MAP1 = dm1;", "Expected '\"' at line 1\n", true},
        {"value in single quotes", "USER_MAP1='abc';", "Expected '\"' at line 1\n"},
        {"text ends after '='", "USER_MAP1 =\n", "Expected '\"' at line 2\n"},
        {"blank before ';'", "USER_MAP1=\"a\" ;", "Expected ';' at line 1\n"},
        {"line feed before ';': taken, not counted", "USER_MAP1=\"a\"\n;",
         "Expected ';' at line 1\n"},
        {"no ';' before the next statement: the line of the value",
         "\n\nUSER_MAP1 = \"dm1\"\nUSER_MAP2 = \"dm2\";", "Expected ';' at line 3\n", true},
        {"comment before ';'", "USER_MAP1=\"a\"// c\n;", "Expected ';' at line 1\n"},
        {"text ends after the closing quote", "\n\nUSER_MAP1=\"a\"", "Expected ';' at line 3\n"},
        {"zero byte inside a value: the text goes on",
         "USER_MOTD1_1 = \"a\0b\";\nUSER_MAP1 = \"x\" ;"s, "Expected ';' at line 2\n", true},
        // Values.
        {"line feed in a value", "USER_MAP1=\"ab\ncd\";", "Newline inside sting at line 1\n"},
        {"line feed in a value: the line of the value", "\r\n\nUSER_MOTD1_1 =\n\"ab\n",
         "Newline inside sting at line 4\n"},
        {"line feed in a message behind a CR LF line", "\r\nUSER_MOTD1_1 = \"Welcome\n\";",
         "Newline inside sting at line 2\n", true},
        {"line feed right after the opening quote", "USER_MAP1=\"\n\";",
         "Newline inside sting at line 1\n"},
        {"backslash and n", "USER_MAP1 = \"a\\nb\";", "Bad escape sequence at line 1\n", true},
        {"backslash before a line feed", "USER_MAP1=\"ab\\\n\";",
         "Bad escape sequence at line 1\n"},
        {"backslash and a zero byte", "USER_MAP1=\"a\\\0\";"s, "Bad escape sequence at line 1\n"},
        {"backslash at the end of the text", "USER_MAP1=\"ab\\", "Bad escape sequence at line 1\n"},
        {"map value of 16", "USER_MAP1 = \"" + map16 + "\";", "String too long at line 1\n", true},
        {"message of 41", "USER_MOTD1_1=\"" + motd41 + "\";", "String too long at line 1\n"},
        {"two characters for a one-character slot", "\nMAX_SUICIDES=\"12\";",
         "String too long at line 2\n"},
        {"full value then a line feed: capacity comes first", "MAX_SUICIDES=\"1\n\";",
         "String too long at line 1\n"},
        {"full value then a backslash", "MAX_SUICIDES=\"1\\\"\";", "String too long at line 1\n"},
        {"full map then an escape", "USER_MAP1=\"abcdefghijklmno\\\\\";",
         "String too long at line 1\n"},
        {"value open at the end of the text", "USER_MAP1 = \"abc", "String too long at line 1\n",
         true},
        {"value open after an escaped quote", "USER_MAP1=\"abc\\\"", "String too long at line 1\n"},
        {"more than 16384 bytes, cut inside a value", cut, "String too long at line 1\n", true},
        {"marker in a value", "// greeting\r\nUSER_MOTD1_1 = \"Welcome backstage\";",
         "Reserved text \"stag\" in value at line 2\n", true},
        {"first error ends the parse", "USER_MAP1=\"a\" ;\nfoo", "Expected ';' at line 1\n"},
    };
  }();
  return cases;
}
