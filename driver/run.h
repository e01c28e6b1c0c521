// The run between loading progs.dat and writing it back, done in memory: the
// one run sequence that the tool and its fuzzers share.
#pragma once

#include "image/error.h"
#include "image/image.h"
#include "settings/settings.h"

/// Fills `settings` with the terminated text of userdefs.cfg. The run calls it
/// only once every slot of progs.dat is found, so that a file that lacks one is
/// refused before userdefs.cfg is opened; a loader that cannot load ends the
/// run itself.
using SettingsLoader = void (*)(SettingsText& settings);

/// Locates the slots of the loaded `image` into `table`, then, once all 42 are
/// there, loads `settings` with `load`, stores its values, lays out the message
/// rows and checks that every slot stays where it was found. The first error
/// ends the run; `image` holds what the steps before it stored.
Error run_in_memory(ProgramImage& image, SlotTable& table, SettingsText& settings,
                    SettingsLoader load);
