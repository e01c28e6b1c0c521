// Errors as finished text in a fixed buffer: no heap, and the caller prints
// them as they stand.
#include "core/error.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

Error make_error(const char* format, ...) {
  Error error;
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(error.text, sizeof error.text, format, args);
  va_end(args);
  if (length >= static_cast<int>(sizeof error.text))
    std::memcpy(error.text + sizeof error.text - 5, "...\n", 5);
  return error;
}
