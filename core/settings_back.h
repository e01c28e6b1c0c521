// The settings a run left in the slots of a patched progs.dat, written back
// as a userdefs.cfg.
#pragma once

#include <cstddef>

#include "core/error.h"
#include "core/image.h"

/// A settings text written from the slots of a patched progs.dat: its
/// `length` bytes, with no terminating zero, since each reader takes them so.
struct SettingsBack {
  /// Room for every statement: 42 names, and values of 40 characters at most,
  /// each of them written as an escape at worst.
  char text[8192];
  std::size_t length = 0;
};
static_assert([] {
  std::size_t most = 0;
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
/// The slots must lie apart (check_slots). An error, with `out` empty, when
/// they are not laid out as a run leaves them: one holds no zero, MAX_SUICIDES
/// or a map holds a line feed or marker text, or the rows fit no line count;
/// its explanation names the first slot at fault, in the order of kVariables,
/// and why, or else the rows. `file` names the file in the message.
Error write_settings(const ProgramImage& image, const SlotTable& table, const char* file,
                     SettingsBack& out);
