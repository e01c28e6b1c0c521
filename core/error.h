// The outcome of a step that can fail: nothing, or the finished text of one of
// the tool's messages.
#pragma once

#include <cstddef>

/// Room for the longest message: a file name or an argument as long as a path
/// may be, with the usage line behind it.
inline constexpr std::size_t kErrorSize = 4400;

/// No error (an empty text), or the message as printed behind "Error: ".
struct Error {
  char text[kErrorSize] = {};
  explicit operator bool() const { return text[0] != 0; }
};

/// The error whose text is `format` filled in as printf fills it. A text too
/// long for the buffer (only an argument of more than 4 KB makes one) ends in
/// "...\n" where it was cut.
Error make_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
