// The outcome of a step that can fail: nothing, or the finished text of one of
// the tool's messages, with what a check adds to explain it.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

/// Room for the longest message: a file name or an argument as long as a path
/// may be, with the usage line behind it.
inline constexpr std::size_t kErrorSize = 4400;

/// Room for an explanation: a variable's name, at most 20 bytes of the file
/// shown four characters each, and the words around them.
inline constexpr std::size_t kExplanationSize = 320;

/// No error (an empty text), or the message as printed behind "Error: ".
/// Made with {}, which makes every field zero: no error, no explanation.
struct Error {
  char text[kErrorSize];
  /// What a check prints on a line of its own behind "FILE:LINE: " (or
  /// "FILE: " when `line` is 0): what was found and what is allowed. A run
  /// prints the message alone; "" when there is nothing to add.
  char why[kExplanationSize];
  int line;  ///< of the settings text the explanation concerns, 0 for none
  /// The variable the error concerns, by its index in the list of variables,
  /// where the step that found it cannot tell its line (the message layout's
  /// errors); the caller that knows the statements gives the line.
  std::size_t slot;
  explicit operator bool() const { return text[0] != 0; }
};

/// Fills `out` as vsnprintf does; a text too long for it ends in "..." where
/// it was cut.
inline void format_cut(char* out, std::size_t size, const char* format, va_list args) {
  int length = std::vsnprintf(out, size, format, args);
  // No message holds what makes vsnprintf fail (a wide character, INT_MAX bytes).
  if (length >= 0 && static_cast<std::size_t>(length) >= size)  // GCOVR_EXCL_BR_LINE
    std::memcpy(out + size - 4, "...", 4);
}

/// The error whose text is `format` filled in as printf fills it, and the
/// line feed that ends every message but one (missing_slot_error). A text too
/// long for the buffer (only an argument of more than 4 KB makes one) ends in
/// "...\n" where it was cut.
__attribute__((format(printf, 1, 2))) inline Error make_error(const char* format, ...) {
  Error error{};
  va_list args;
  va_start(args, format);
  format_cut(error.text, sizeof error.text - 1, format, args);
  va_end(args);
  std::strcat(error.text, "\n");
  return error;
}

/// Sets the explanation of `error` that `format` gives; the step that knows
/// the line it concerns, if any, sets `line`.
__attribute__((format(printf, 2, 3))) inline void explain(Error& error, const char* format, ...) {
  va_list args;
  va_start(args, format);
  format_cut(error.why, sizeof error.why, format, args);
  va_end(args);
}

/// The most bytes a message shows of a file.
inline constexpr std::size_t kShownMost = 20;

/// Bytes of a file as a message shows them: as they are, but `\"` and `\\` for
/// a double quote and a backslash, and \xNN for a byte outside 0x20 to 0x7E.
struct Shown {
  char text[4 * kShownMost + 1];  // four characters a byte at most
};

/// The first `length` bytes at `bytes`, at most kShownMost of them, shown so.
inline Shown shown(const unsigned char* bytes, std::size_t length) {
  Shown out{};
  char* at = out.text;
  for (std::size_t i = 0; i < length && i < kShownMost; ++i) {
    unsigned char byte = bytes[i];
    if (byte == '"' || byte == '\\')
      at += std::snprintf(at, 3, "\\%c", byte);
    else if (byte >= 0x20 && byte <= 0x7E)
      *at++ = static_cast<char>(byte);
    else
      at += std::snprintf(at, 5, "\\x%02X", static_cast<unsigned>(byte));
  }
  return out;
}
