// Filling the slots of a loaded progs.dat from the loaded settings: the part
// of a run between reading the files and writing progs.dat back.
#pragma once

#include "core/error.h"
#include "core/image.h"
#include "core/settings.h"

/// Resets the slots of `table` and stores the settings, lays out the message
/// rows, then checks that every slot is found where it was. The first error
/// ends it; `image` then holds what the steps before it stored.
Error fill_slots(const SettingsText& settings, const SlotTable& table, ProgramImage& image);
