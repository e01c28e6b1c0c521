// The run sequence from locating the slots to the layout check.
#include "driver/run.h"

#include "motd/motd.h"

Error run_in_memory(ProgramImage& image, SlotTable& table, SettingsText& settings,
                    SettingsLoader load) {
  locate_slots(image, table);
  if (!slots_complete(table)) return {kVersionMessage};
  load(settings);
  if (Error error = parse_settings(settings, table, image)) return error;
  if (Error error = arrange_motd(image, table)) return error;
  return check_layout(image, table);  // no run moves or damages a slot
}
