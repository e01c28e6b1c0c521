// The outcome of a step that can fail: nothing, or the finished text of one of
// the tool's messages.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

/// Room for the longest message: a file name or an argument as long as a path
/// may be, with the usage line behind it.
inline constexpr std::size_t kErrorSize = 4400;

/// No error (an empty text), or the message as printed behind "Error: ".
struct Error {
  char text[kErrorSize] = {};
  explicit operator bool() const { return text[0] != 0; }
};

/// The error whose text is `format` filled in as printf fills it, and the
/// line feed that ends every message but one (missing_slot_error). A text too
/// long for the buffer (only an argument of more than 4 KB makes one) ends in
/// "...\n" where it was cut.
__attribute__((format(printf, 1, 2))) inline Error make_error(const char* format, ...) {
  Error error;
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(error.text, sizeof error.text, format, args);
  va_end(args);
  if (length < 0) length = 0;
  if (static_cast<std::size_t>(length) + 2 <= sizeof error.text)
    std::memcpy(error.text + length, "\n", 2);
  else
    std::memcpy(error.text + sizeof error.text - 5, "...\n", 5);
  return error;
}
