// The message-of-the-day arrangement: the operator's lines moved into their
// final rows, and the number of rows in use stored in the line-count slot.
#pragma once

#include "core/error.h"
#include "core/image.h"

/// Checks NUM_USER_MOTD_LINES, installs the built-in help line for "0", moves
/// every variant's lines into their final rows with a line feed appended and
/// stores "3", "4" or "5" in the line-count slot; on an error nothing is
/// written.
Error arrange_motd(ProgramImage& image, const SlotTable& table);
