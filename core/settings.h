// userdefs.cfg: the settings text, the slot defaults and the parser that
// writes each assigned value into its slot.
#pragma once

#include <cstddef>

#include "core/error.h"
#include "core/image.h"
#include "core/motd.h"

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
};

/// Makes `text` the settings text of the `count` bytes read from a settings
/// file: the first kLoadBound - 1 of them at most, the terminating zero, zeros
/// behind it. Gives how many of the bytes it holds.
std::size_t load_settings(SettingsText& text, const unsigned char* bytes, std::size_t count);

/// What a check tells beyond the outcome of a parse, noted by the parse as it
/// goes: the statements, and the comments that hide text behind a carriage
/// return, in text order; the line count the statements leave; where the
/// parse stopped.
struct ParseNotes {
  /// A statement, or a comment that runs on past a carriage return to some
  /// byte that is no blank: an editor that ends a line at the carriage return
  /// shows that byte on a line of its own, which the parse never reads.
  struct Place {
    std::size_t slot;  ///< the variable a statement assigns; kNoSlot for a comment
    int line;          ///< of the statement's name, of the comment's "//"
    bool zero;         ///< the statement's value holds a zero byte
    bool text;         ///< the statement's value begins with a byte that is not zero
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

/// True when some byte of `text` from `from` up to `seen` is neither a blank
/// nor zero: settings behind the zero byte at which a parse ended.
bool text_behind(const SettingsText& text, std::size_t from, std::size_t seen);

/// A settings text written from the slots of a patched progs.dat.
struct SettingsBack {
  /// Room for every statement: 42 names, and values of 40 characters at most,
  /// each of them written as an escape at worst.
  char text[8192];
  std::size_t length = 0;
};
static_assert([] {
  std::size_t most = 1;
  for (const Variable& variable : kVariables) {
    std::size_t name = 0;
    while (variable.name[name] != 0) ++name;
    most += name + sizeof " = \"\";\n" - 1 + 2 * variable.capacity;
  }
  return most <= sizeof SettingsBack::text;
}());

/// Writes the statements of a userdefs.cfg whose run on `image`, whose
/// `table` must be complete, changes no slot's value: MAX_SUICIDES unless it
/// holds "3", NUM_USER_MOTD_LINES, the maps that are set and the lines of rows
/// 1 to n that are not empty, in the order of kVariables, `"` and `\` escaped.
/// False, with `out` empty, when the slots are not laid out as a run leaves
/// them: two of them (with their markers) overlap, one holds no zero,
/// MAX_SUICIDES or a map holds a line feed or marker text, or the rows fit no
/// line count.
bool write_settings(const ProgramImage& image, const SlotTable& table, SettingsBack& out);
