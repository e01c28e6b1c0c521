// Slots as both programs show them: one a line, named by the userdefs.cfg
// variable that fills it, its value quoted as userdefs.cfg writes it.
#pragma once

#include <cstddef>
#include <optional>

#include "image/image.h"

/// Calls `visit(variable, entry)` for the 42 entries of `table` in slot-table
/// order, `variable` being the name in userdefs.cfg that fills the entry.
template <typename Visit>
void for_each_variable(const SlotTable& table, Visit visit) {
  visit("MAX_SUICIDES", table.suicides);
  visit("NUM_USER_MOTD_LINES", table.motd_lines);
  char map[] = "USER_MAP0";
  for (std::size_t d = 0; d < kMapCount; ++d) {
    map[8] = static_cast<char>('0' + d);
    visit(static_cast<const char*>(map), table.maps[d]);
  }
  char message[] = "USER_MOTD1_1";
  for (int row = 1; row <= kMotdRows; ++row)
    for (int variant = 1; variant <= kMotdVariants; ++variant) {
      message[9] = static_cast<char>('0' + row);
      message[11] = static_cast<char>('0' + variant);
      visit(static_cast<const char*>(message), table.motd[row - 1][variant - 1]);
    }
}

/// Prints the start of a slot's line: the variable, the slot's offset and
/// its capacity, in columns.
void print_slot_head(const char* variable, const Slot& slot);

/// Prints the slot's text in `image` between double quotes, written as
/// userdefs.cfg writes it (\" and \\), with \n for a line feed and \xNN for
/// every other byte that is not printable ASCII; " unterminated" follows a
/// full slot without its zero.
void print_value(const ProgramImage& image, const Slot& slot);

/// True when what the game reads from the slot (its bytes up to its zero, or
/// all capacity + 1 of them without one) differs between the two images.
bool value_differs(const ProgramImage& before, const ProgramImage& after, const Slot& slot);
