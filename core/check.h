// The check of a settings text alone, where no progs.dat is needed: the run's
// steps on an image of the check's own, and the warnings of what a run would
// do quietly that an operator would not expect.
#pragma once

#include <cstddef>

#include "core/error.h"
#include "core/image.h"
#include "core/settings.h"

/// What a check works on: the 42 slots laid apart, as it lays them, and what
/// the parse noted.
struct CheckImage {
  ProgramImage image;
  SlotTable table;
  ParseNotes notes;
};

/// The longest warning a check gives, with its line feed.
inline constexpr std::size_t kWarningMost = 128;

/// The warnings of a check, one a line, each the text that follows
/// "Warning: FILE " when it is printed.
struct Warnings {
  /// Three at most for a statement, one for a comment, and the three that
  /// concern the whole text.
  static constexpr std::size_t kLines = 3 * ParseNotes::kMost + 3;
  char text[kLines * kWarningMost];
  std::size_t length;
};

/// Lays the 42 slots apart in `check.image`, locates them as a run does, then
/// fills them from `text` as a run does: the run's messages, in the run's
/// order, for every error that does not depend on the bytes of progs.dat, each
/// with its explanation. `warnings` gets, in this order, that the text was
/// cut (also before an error), and on success what a run does quietly: for
/// each place in text order, a comment that hides text behind a carriage
/// return, a variable set again, a value with a zero byte, a message line the
/// line count leaves out; settings behind the zero byte where the parse
/// ended; a text that sets no variable.
Error check_settings(const SettingsText& text, CheckImage& check, Warnings& warnings);
