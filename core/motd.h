// The message-of-the-day arrangement: the operator's lines moved into their
// final rows, and the number of rows in use stored in the line-count slot.
#pragma once

#include <cstddef>

#include "core/error.h"
#include "core/image.h"

/// Checks NUM_USER_MOTD_LINES, installs the built-in help line for "0", moves
/// every variant's lines into their final rows with a line feed appended and
/// stores "3", "4" or "5" in the line-count slot; on an error nothing is
/// written. Each error names in its `slot` the variable it concerns, and
/// explains itself.
Error arrange_motd(ProgramImage& image, const SlotTable& table);

/// The operator's lines as a run arranged them, read back from the rows.
struct MotdLines {
  int count;                                    ///< NUM_USER_MOTD_LINES, 0 to 5
  std::size_t slots[kMotdRows][kMotdVariants];  ///< for line r of variant v, the slot
                                                ///< (in kVariables) holding it and its line feed
};

/// Reads back the line count and the lines from the stored count and the rows:
/// the smallest count whose layout gives these rows, each line being the text
/// of its row up to the line feed that ends it (its only one, behind no
/// marker text); for "0" the rows hold the built-in help lines. False when no
/// run leaves the rows so. Every slot must hold its zero.
bool read_back_motd(const ProgramImage& image, const SlotTable& table, MotdLines& lines);
