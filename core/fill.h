// Filling the slots of a loaded progs.dat from the loaded settings: the steps
// of a run between reading the files and writing progs.dat back, and the
// check of the settings alone by the same steps.
#pragma once

#include "core/error.h"
#include "core/image.h"
#include "core/settings.h"

/// Resets the slots of `table`, which must be complete with its slots apart
/// (check_slots), and stores the settings, lays out the message rows, then
/// checks that every slot is found where it was. The first error ends it;
/// `image` then holds what the steps before it stored. What a check needs of
/// the parse is noted in `notes`, when given.
Error fill_slots(const SettingsText& settings, const SlotTable& table, ProgramImage& image,
                 ParseNotes* notes = nullptr);

/// Lays the 42 slots apart in `image`, locates them into `table` as a run
/// does, then fills them as a run does: the run's messages, in the run's
/// order, for every error that does not depend on the bytes of progs.dat.
Error check_settings(const SettingsText& settings, ProgramImage& image, SlotTable& table,
                     ParseNotes* notes = nullptr);
