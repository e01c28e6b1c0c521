// userdefs.cfg: the settings text, the slot defaults and the parser that
// writes each assigned value into its slot.
#pragma once

#include <cstddef>

#include "core/error.h"
#include "core/image.h"

/// The settings file, by its name in the current directory.
inline constexpr const char* kSettingsFile = "userdefs.cfg";

/// Zero bytes behind the loaded text that the parser may read: a value left
/// open at the end reads up to its capacity past the terminating zero, so no
/// read of the parse needs a test of the buffer's end.
inline constexpr std::size_t kTextSlack = 64;
static_assert(kTextSlack > kLargestCapacity + 2, "a value left open reads its capacity and more");

/// At most kLoadBound - 1 bytes of userdefs.cfg, a terminating zero, zeros after it.
struct SettingsText {
  unsigned char bytes[kLoadBound + kTextSlack];
  std::size_t length;  ///< the bytes of the file it holds, in front of the terminating zero
  bool cut;            ///< the file held more: the rest is not read
};

/// Makes `text` the settings text of the `count` bytes read from a settings
/// file: the first kLoadBound - 1 of them at most, the terminating zero, zeros
/// behind it.
void load_settings(SettingsText& text, const unsigned char* bytes, std::size_t count);

/// What a check tells beyond the outcome of a parse, noted by the parse as it
/// goes: the statements, and the comments that hide text behind a carriage
/// return, in text order; the line of the last statement of each variable;
/// the line count the statements leave; where the parse stopped.
struct ParseNotes {
  /// A statement, or a comment that runs on past a carriage return to some
  /// byte that is no blank: an editor that ends a line at the carriage return
  /// shows that byte on a line of its own, which the parse never reads.
  struct Place {
    bool comment;       ///< a comment that hides text; else a statement
    std::size_t slot;   ///< the variable a statement sets
    int line;           ///< of the statement's name, of the comment's "//"
    bool zero_inside;   ///< the statement's value holds a zero byte
    bool read_as_text;  ///< its value begins with a byte that is not zero: the
                        ///< server reads a text there, not an empty one
  };
  /// Each statement has 13 bytes outside its comments at least (USER_MAP0="";),
  /// each such comment 4 ("//", the carriage return, the byte behind it), so
  /// that no settings text holds more places than this.
  static constexpr std::size_t kMost = kLoadBound / 4;
  static_assert([] {
    for (const Variable& variable : kVariables) {
      std::size_t length = 0;
      while (variable.name[length] != 0) ++length;
      if (length + 4 < 13) return false;
    }
    return true;
  }());
  std::size_t count = 0;
  Place places[kMost];
  std::size_t statements = 0;    ///< how many of the places are statements
  int set_at[kSlotCount] = {};   ///< the line of the name of each variable's last statement
  unsigned char line_count = 0;  ///< NUM_USER_MOTD_LINES's first byte after the parse
  std::size_t end = 0;           ///< the zero byte the parse ended at
  int end_line = 0;              ///< and its line
};

/// Stores every slot's default from the list of variables: "3" in MAX_SUICIDES, "0"
/// in the line count, every map and message slot emptied by its first byte.
void reset_slots(ProgramImage& image, const SlotTable& table);

/// Resets the slots, then stores each statement's value in its slot as soon as
/// it is read; the first error ends the parse and is given with its line.
/// What a check needs is noted in `notes`, when given.
Error parse_settings(const SettingsText& text, const SlotTable& table, ProgramImage& image,
                     ParseNotes* notes = nullptr);
