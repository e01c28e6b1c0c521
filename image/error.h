// The outcome of a step of the run that can fail.
#pragma once

/// No error, or one of the tool's messages as its printf format and its
/// arguments: each "%c" or "%d" of the format takes the next of `first` and
/// `second`. Only the programs' top level prints it.
struct Error {
  const char* format = nullptr;  ///< nullptr when the step succeeded
  int first = 0;
  int second = 0;
  explicit operator bool() const { return format != nullptr; }
};
