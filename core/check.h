// Checking the settings text alone, where no progs.dat is at hand: every check
// of a run that needs no progs.dat, by the run's own steps.
#pragma once

#include "core/error.h"
#include "core/image.h"
#include "core/settings.h"

/// Lays the 42 slots of the slot table apart in `image`, locates them into
/// `table` as a run does, then parses the settings and lays out the message
/// rows as a run does: the run's messages, in the run's order, for every
/// error that does not depend on the bytes of progs.dat.
Error check_settings(const SettingsText& settings, ProgramImage& image, SlotTable& table);
