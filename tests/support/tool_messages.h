// What a run of the tool prints: its progress lines, and the messages it can
// end with once both files are open (the version message and every format of
// the settings, layout and marker checks).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// Bytes of either file the tool reads, and of progs.dat it rewrites.
inline constexpr std::size_t kBound = 16384;

inline const std::string kBanner = "*** Running varnel ***\n";
inline const std::string kReadProgs = "Reading progs.dat...\n";
inline const std::string kReadUser = "Reading userdefs.cfg...\n";
/// Standard output of a completed run.
inline const std::string kSuccess =
    kBanner + kReadProgs + kReadUser + "Writing progs.dat...\nDone.\n";

/// The version message: a slot is missing from progs.dat.
inline constexpr std::string_view kVersionText =
    "Bad progs.dat\nvarnel only works with Ostrum Server or Brindle Pellitor versions 4.0 and up.";

inline constexpr std::string_view kToolFormats[] = {
    kVersionText,
    "Unknown user var at line %d\n",
    "Bad USER_MOTD def at line %d\n",
    "Bad USER_MAP def at line %d\n",
    "Expected '%c' at line %d\n",
    "Newline inside sting at line %d\n",
    "Bad escape sequence at line %d\n",
    "String too long at line %d\n",
    "Reserved text \"%ctag\" in value at line %d\n",
    "Bad NUM_USER_MOTD_LINES\n",
    "USER_MOTD%c_%c is longer than 39 characters\n",
    "Values would change the slot markers of progs.dat\n",
};

/// True when `text` fills `format`: a line number from 1 for "%d" (stored in
/// `line`), any one byte for "%c".
inline bool fills_format(std::string_view format, std::string_view text, int& line) {
  auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t t = 0;
  for (std::size_t f = 0; f < format.size(); ++f) {
    if (format[f] == '%' && f + 1 < format.size() && format[f + 1] == 'c') {
      if (t++ == text.size()) return false;
      ++f;
    } else if (format[f] == '%' && f + 1 < format.size() && format[f + 1] == 'd') {
      if (t == text.size() || !is_digit(text[t]) || text[t] == '0') return false;
      long value = 0;
      while (t < text.size() && is_digit(text[t]) && value < 1000000)
        value = value * 10 + (text[t++] - '0');
      if (value >= 1000000) return false;
      line = static_cast<int>(value);
      ++f;
    } else if (t == text.size() || text[t++] != format[f]) {
      return false;
    }
  }
  return t == text.size();
}

/// True when `text` is one of the tool's messages with its fields filled in.
inline bool is_tool_message(std::string_view text) {
  int line = 0;
  for (std::string_view format : kToolFormats)
    if (fills_format(format, text, line)) return true;
  return false;
}

/// The line number of a message that names one, 0 for any other text.
inline int line_of_message(std::string_view text) {
  for (std::string_view format : kToolFormats) {
    int line = 0;
    if (fills_format(format, text, line)) return line;
  }
  return 0;
}
