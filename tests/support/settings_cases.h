// The settings texts the tool refuses, with the exact message each one gives:
// one list that the parser's unit test and the end-to-end run both walk, so
// that the two levels never disagree about a case.
#pragma once

#include <string>
#include <vector>

#include "tool_messages.h"

/// A refused userdefs.cfg: its message as printed behind "Error: ", and the
/// explanation a check prints behind "FILE:LINE: " (at the message's line).
struct RefusedSettings {
  // A label for the case, kept as a plain pointer because a string literal outlives the table; a
  // name built at run time would need storage that lasts as long.
  const char* name;
  // Held as std::string so that a zero byte can stand inside it. A case with one needs the s
  // suffix on its literal: without it, "MAX_\0SUICIDES" would end after "MAX_" and test another
  // text.
  std::string text;
  // Compared whole in check_test.cpp, once against the check and once against a run over a
  // complete image, so the closing line feed and the line number are part of the expectation.
  std::string message;
  // Carries neither the "FILE:LINE: " prefix nor a line feed at its end. Quoted input appears
  // escaped: a double quote as \", a backslash doubled, a control or high byte as \xNN, so a value
  // holding backslash and n is shown as \\n.
  std::string explained;
  // Cases that leave out the fifth initializer get false and stay with the parser; a case opts in
  // by ending in true.
  bool end_to_end = false;  ///< also run through the real binary, not only the parser
};

/// The ends of the explanations that many cases share.
inline const std::string kNoVariable =
    "is no variable: a statement begins with MAX_SUICIDES, NUM_USER_MOTD_LINES, USER_MAP0 to "
    "USER_MAP9 or USER_MOTD1_1 to USER_MOTD5_6";
// Follows the quoted name as far as it was read, so it serves a row or variant just out of range
// (0 or 6, 0 or 7), a dash for the underscore and a name cut off by the end of the text.
inline const std::string kNoMessageLine =
    "is no message line: they are USER_MOTD1_1 to USER_MOTD5_6, row 1 to 5 and variant 1 to 6";
// Follows "the value of NAME " when a line feed comes before the closing quote. A value still open
// where the text ends is a different case, with its own explanation and the message "String too
// long".
inline const std::string kNotOnItsLine =
    "is not closed on its line: a value ends on the line it begins, closed by \"";
inline const std::string kEscapes = "only \\\" (for \") and \\\\ (for \\) are escapes";

/// Every case runs through the parser; those marked end_to_end also run
/// through the binary, where progs.dat must be left as it was.
inline const std::vector<RefusedSettings>& refused_settings() {
  using namespace std::string_literals;  // texts with zero bytes inside
  // Built on the first call by a lambda that runs at once, which gives the helper strings below a
  // place to live. The shared endings above must be initialized by then, so call this from a test
  // body and not from the initializer of a global in another source file.
  static const std::vector<RefusedSettings> cases = [] {
    // Both are one past the limit: 16 characters for a map slot that holds 15, 41 for a message
    // slot that holds 40. The parentheses on motd41 matter, since braces would make a string of
    // two characters, the one with code 41 and a 'w'.
    const std::string map16 = "abcdefghijklmnop", motd41(41, 'w');
    // 16369 blanks take indices 0 to 16368. The statement's opening quote then falls on index
    // 16381, 'a' on 16382 and 'b' on 16383, so the 16383 bytes that are read end just behind 'a'.
    // A longer or shorter name in the next line needs another number here.
    std::string cut(16384 - 15, ' ');  // the value's second byte is the dropped 16384th
    // A correct statement in itself, so the refusal can come only from the cut. No line feed
    // stands before the value, which keeps the expected line at 1.
    cut += "USER_MAP1 = \"abc\";\n";
    // The text is 16388 bytes long at this point, so this lengthens it, well past the limit. The
    // fill character is given because resize would otherwise add zero bytes.
    cut.resize(20000, ' ');
    // Ends up 80 characters long, four for each of the 20 bytes shown. The case that uses it has a
    // word of 24 such bytes, so its explanation puts "..." behind these.
    std::string shown_ones;  // 20 bytes 0x01, as an explanation shows them
    // The doubled backslash appends the four visible characters \x01, not the byte itself; the
    // count must stay equal to the number of bytes an explanation shows.
    for (int i = 0; i < 20; ++i) shown_ones += "\\x01";
    // The initializers go by position: name, text, message, explained, end_to_end. The middle
    // three are all strings, so swapping two of them still compiles and shows only as a failing
    // test. The vector holds its own copies, so the helper strings may go when the lambda returns.
    return std::vector<RefusedSettings>{
        // Names.
        {"lower-case name", "max_suicides=\"1\";", "Unknown user var at line 1\n",
         "\"max_suicides\" " + kNoVariable},
        {"unknown name after a good statement", "USER_MAP1 = \"dm1\";\r\nuser_map2 = \"dm2\";\r\n",
         "Unknown user var at line 2\n", "\"user_map2\" " + kNoVariable, true},
        {"line beginning with '#'", "# note\n", "Unknown user var at line 1\n",
         "\"#\" " + kNoVariable + ", and a comment with //"},
        {"single slash", "\n/ note\n", "Unknown user var at line 2\n",
         "\"/\" " + kNoVariable + ", and a comment with //"},
        {"statement beginning with '='", "=\"a\";", "Unknown user var at line 1\n",
         "\"=\" " + kNoVariable},
        {"zero byte inside a fixed word", "MAX_\0SUICIDES=\"1\";"s, "Unknown user var at line 1\n",
         "\"MAX_\" " + kNoVariable},
        {"0x1A behind the last statement", "USER_MAP1=\"a\";\r\n\x1a",
         "Unknown user var at line 2\n", "\"\\x1A\" " + kNoVariable},
        // What an explanation shows of a word: kShownMost bytes, "..." behind
        // them when there are more; a word of four-character bytes fills its
        // buffer to the last byte.
        {"word of 20 bytes, shown whole", "user_motd_line_count = \"3\";",
         "Unknown user var at line 1\n", "\"user_motd_line_count\" " + kNoVariable},
        {"word of 24 control bytes, 20 shown and \"...\"", std::string(24, '\x01') + "=\"a\";",
         "Unknown user var at line 1\n", "\"" + shown_ones + "...\" " + kNoVariable},
        {"tilde in front of a name", "~x = \"a\";", "Unknown user var at line 1\n",
         "\"~x\" " + kNoVariable},
        {"name of 22 bytes outside ASCII, 20 of them shown",
         [] {
           // Built in a lambda called on the spot, because a loop cannot stand inside an
           // initializer list.
           std::string name;
           // Eleven two-byte UTF-8 characters make 22 bytes, two more than an explanation shows.
           for (int i = 0; i < 11; ++i) name += "\xC3\x9C";
           // The rest of the statement is well formed, which leaves the name as the only thing to
           // refuse.
           return name + " = \"a\";";
         }(),
         "Unknown user var at line 1\n",
         [] {
           // Opens the quotation around the word; the matching quote comes only after the dots
           // below.
           std::string shown = "\"";
           // Ten pairs are the 20 bytes shown, and the eleventh pair is what the dots stand for.
           // The limit counts bytes, not characters, and each byte is written as its own \xNN with
           // upper-case digits.
           for (int i = 0; i < 10; ++i) shown += "\\xC3\\x9C";
           // The dots stand inside the quotation, directly behind the last byte shown.
           return shown + "...\" " + kNoVariable;
         }(),
         true},
        {"USER_MAP and a blank", "USER_MAP = \"x\";", "Bad USER_MAP def at line 1\n",
         "\"USER_MAP\" is no map: the maps are USER_MAP0 to USER_MAP9", true},
        {"USER_MAP and a letter", "USER_MAPx=\"a\";", "Bad USER_MAP def at line 1\n",
         "\"USER_MAPx\" is no map: the maps are USER_MAP0 to USER_MAP9"},
        {"USER_MAP and a high byte", "USER_MAP\xb1=\"a\";", "Bad USER_MAP def at line 1\n",
         "\"USER_MAP\\xB1\" is no map: the maps are USER_MAP0 to USER_MAP9"},
        {"USER_MAP at the end of the text", "USER_MAP", "Bad USER_MAP def at line 1\n",
         "\"USER_MAP\" is no map: the maps are USER_MAP0 to USER_MAP9"},
        {"row 0", "USER_MOTD0_1=\"a\";", "Bad USER_MOTD def at line 1\n",
         "\"USER_MOTD0_1\" " + kNoMessageLine},
        {"row 6", "USER_MOTD6_1 = \"x\";", "Bad USER_MOTD def at line 1\n",
         "\"USER_MOTD6_1\" " + kNoMessageLine, true},
        {"variant 0", "USER_MOTD1_0=\"a\";", "Bad USER_MOTD def at line 1\n",
         "\"USER_MOTD1_0\" " + kNoMessageLine},
        {"variant 7", "USER_MOTD1_7=\"a\";", "Bad USER_MOTD def at line 1\n",
         "\"USER_MOTD1_7\" " + kNoMessageLine},
        {"dash for the underscore", "USER_MOTD1-1=\"a\";", "Bad USER_MOTD def at line 1\n",
         "\"USER_MOTD1-1\" " + kNoMessageLine},
        {"USER_MOTD at the end of the text", "USER_MOTD", "Bad USER_MOTD def at line 1\n",
         "\"USER_MOTD\" " + kNoMessageLine},
        {"USER_MOTD1_ at the end of the text", "USER_MOTD1_", "Bad USER_MOTD def at line 1\n",
         "\"USER_MOTD1_\" " + kNoMessageLine},
        // What follows a name.
        {"USER_MAP10: the 0 stands where '=' is due", "USER_MAP10 = \"x\";",
         "Expected '=' at line 1\n", "expected = after USER_MAP1, found \"0\"", true},
        {"MAX_SUICIDES2", "MAX_SUICIDES2=\"1\";", "Expected '=' at line 1\n",
         "expected = after MAX_SUICIDES, found \"2\""},
        {"USER_MOTD1_12", "USER_MOTD1_12=\"a\";", "Expected '=' at line 1\n",
         "expected = after USER_MOTD1_1, found \"2\""},
        {"no '='", "USER_MAP1 \"a\";", "Expected '=' at line 1\n",
         "expected = after USER_MAP1, found \"\\\"\""},
        {"text ends after the name", "USER_MAP1", "Expected '=' at line 1\n",
         "expected = after USER_MAP1, found the end of the file"},
        {"text ends in a comment after the name", "USER_MAP1 // no value\n// none",
         "Expected '=' at line 2\n", "expected = after USER_MAP1, found the end of the file"},
        {"value without quotes", "USER_MAP1 = dm1;", "Expected '\"' at line 1\n",
         "expected \" to open the value of USER_MAP1, found \"d\"", true},
        {"value in single quotes", "USER_MAP1='abc';", "Expected '\"' at line 1\n",
         "expected \" to open the value of USER_MAP1, found \"'\""},
        {"text ends after '='", "USER_MAP1 =\n", "Expected '\"' at line 2\n",
         "expected \" to open the value of USER_MAP1, found the end of the file"},
        {"blank before ';'", "USER_MAP1=\"a\" ;", "Expected ';' at line 1\n",
         "expected ; right after the closing \" of USER_MAP1's value, found a blank"},
        {"line feed before ';': taken, not counted", "USER_MAP1=\"a\"\n;",
         "Expected ';' at line 1\n",
         "expected ; right after the closing \" of USER_MAP1's value, found a line feed"},
        {"no ';' before the next statement: the line of the value",
         "\n\nUSER_MAP1 = \"dm1\"\nUSER_MAP2 = \"dm2\";", "Expected ';' at line 3\n",
         "expected ; right after the closing \" of USER_MAP1's value, found a line feed", true},
        {"comment before ';'", "USER_MAP1=\"a\"// c\n;", "Expected ';' at line 1\n",
         "expected ; right after the closing \" of USER_MAP1's value, found \"/\""},
        {"text ends after the closing quote", "\n\nUSER_MAP1=\"a\"", "Expected ';' at line 3\n",
         "expected ; right after the closing \" of USER_MAP1's value, found the end of the file"},
        {"zero byte inside a value: the text goes on",
         "USER_MOTD1_1 = \"a\0b\";\nUSER_MAP1 = \"x\" ;"s, "Expected ';' at line 2\n",
         "expected ; right after the closing \" of USER_MAP1's value, found a blank", true},
        // Values.
        {"line feed in a value", "USER_MAP1=\"ab\ncd\";", "Newline inside sting at line 1\n",
         "the value of USER_MAP1 " + kNotOnItsLine},
        {"line feed in a value: the line of the value", "\r\n\nUSER_MOTD1_1 =\n\"ab\n",
         "Newline inside sting at line 4\n", "the value of USER_MOTD1_1 " + kNotOnItsLine},
        {"line feed in a message behind a CR LF line", "\r\nUSER_MOTD1_1 = \"Welcome\n\";",
         "Newline inside sting at line 2\n", "the value of USER_MOTD1_1 " + kNotOnItsLine, true},
        {"line feed right after the opening quote", "USER_MAP1=\"\n\";",
         "Newline inside sting at line 1\n", "the value of USER_MAP1 " + kNotOnItsLine},
        {"backslash and n", "USER_MAP1 = \"a\\nb\";", "Bad escape sequence at line 1\n",
         "the value of USER_MAP1 holds \"\\\\n\": " + kEscapes, true},
        {"backslash before a line feed", "USER_MAP1=\"ab\\\n\";", "Bad escape sequence at line 1\n",
         "the value of USER_MAP1 holds \"\\\\\\x0A\": " + kEscapes},
        {"backslash and a zero byte", "USER_MAP1=\"a\\\0\";"s, "Bad escape sequence at line 1\n",
         "the value of USER_MAP1 holds \"\\\\\\x00\": " + kEscapes},
        {"backslash at the end of the text", "USER_MAP1=\"ab\\", "Bad escape sequence at line 1\n",
         "the value of USER_MAP1 holds \"\\\\\": " + kEscapes},
        {"map value of 16", "USER_MAP1 = \"" + map16 + "\";", "String too long at line 1\n",
         "USER_MAP1 holds at most 15 characters, and its value has more", true},
        {"message of 41", "USER_MOTD1_1=\"" + motd41 + "\";", "String too long at line 1\n",
         "USER_MOTD1_1 holds at most 40 characters, and its value has more"},
        {"two characters for a one-character slot", "\nMAX_SUICIDES=\"12\";",
         "String too long at line 2\n",
         "MAX_SUICIDES holds at most 1 character, and its value has more"},
        {"full value then a line feed: capacity comes first", "MAX_SUICIDES=\"1\n\";",
         "String too long at line 1\n",
         "MAX_SUICIDES holds at most 1 character, and its value has more"},
        {"full value then a backslash", "MAX_SUICIDES=\"1\\\"\";", "String too long at line 1\n",
         "MAX_SUICIDES holds at most 1 character, and its value has more"},
        {"full map then an escape", "USER_MAP1=\"abcdefghijklmno\\\\\";",
         "String too long at line 1\n",
         "USER_MAP1 holds at most 15 characters, and its value has more"},
        {"value open at the end of the text", "USER_MAP1 = \"abc", "String too long at line 1\n",
         "the value of USER_MAP1 is not closed: the file ends inside it", true},
        {"value as long as its slot, open at the end of the text", "MAX_SUICIDES = \"5",
         "String too long at line 1\n",
         "the value of MAX_SUICIDES is not closed: the file ends inside it"},
        {"value open after an escaped quote", "USER_MAP1=\"abc\\\"", "String too long at line 1\n",
         "the value of USER_MAP1 is not closed: the file ends inside it"},
        {"more than 16384 bytes, cut inside a value", cut, "String too long at line 1\n",
         "the value of USER_MAP1 is not closed: the 16383 bytes read end inside it", true},
        {"marker in a value", "// greeting\r\nUSER_MOTD1_1 = \"Welcome backstage\";",
         "Reserved text \"stag\" in value at line 2\n",
         "the value of USER_MOTD1_1 holds \"stag\", which marks the slot of MAX_SUICIDES in "
         "progs.dat: reword it",
         true},
        {"first error ends the parse", "USER_MAP1=\"a\" ;\nfoo", "Expected ';' at line 1\n",
         "expected ; right after the closing \" of USER_MAP1's value, found a blank"},
    };
  }();
  // The reference stays valid until the program ends because the vector is static. A case added to
  // the list is picked up by the loop in check_test.cpp without further change, so its message
  // must hold both for the check alone and for a run over a complete progs.dat.
  return cases;
}
