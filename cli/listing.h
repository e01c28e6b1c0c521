// Slots as both programs show them: one a line, named by the userdefs.cfg
// variable that fills it, its value quoted as userdefs.cfg writes it; and the
// messages that the message rows make.
#pragma once

#include "core/image.h"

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

/// Prints the six messages that the rows of `image` hold, as players get them:
/// for each variant, "Message N:" and the lines its five rows make, top to
/// bottom, each row read up to its zero (all of it without one). Bytes with
/// bit 7 set that the game shows highlighted are highlighted when `highlight`
/// (output_takes_highlights); else they are \xNN, as every other byte that
/// is not printable ASCII is. `table` must be complete.
void print_messages(const ProgramImage& image, const SlotTable& table, bool highlight);
