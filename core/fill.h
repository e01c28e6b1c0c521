// Filling the slots of a loaded progs.dat from the loaded settings: the steps
// of a run between reading the files and writing progs.dat back.
#pragma once

#include "core/error.h"
#include "core/image.h"
#include "core/settings.h"

/// Resets the slots of `table`, which must be complete with its slots apart
/// (check_slots), and stores the settings, lays out the message rows, then
/// checks that every slot is found where it was. The first error ends it;
/// `image` then holds what the steps before it stored. What a check needs of
/// the parse is noted in `notes`, when given, and an error that concerns a
/// variable then explains itself at the line of its last statement.
Error fill_slots(const SettingsText& settings, const SlotTable& table, ProgramImage& image,
                 ParseNotes* notes = nullptr);
