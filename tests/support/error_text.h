// An error's message as the tool prints it, for tests to compare whole.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "image/error.h"

/// nullopt when there is no error, else its format filled with its arguments.
inline std::optional<std::string> message_of(const Error& error) {
  if (!error) return std::nullopt;
  char text[1024];
  std::snprintf(text, sizeof text, error.format, error.first, error.second);
  return std::string(text);
}
