// varnel: fills the text slots of progs.dat from userdefs.cfg. This file is
// the run sequence, step by step.
#include <cstdio>

#include "driver/fail.h"
#include "driver/load.h"
#include "image/image.h"
#include "motd/motd.h"
#include "settings/settings.h"

namespace {

// Run-wide state: fixed in size, zero before the run, never on the heap.
ProgramImage image;
SettingsText settings;
SlotTable table;

}  // namespace

int main() {
  std::fputs("*** Running varnel ***\n", stdout);

  Loaded program = load_bounded(kProgramFile, image.bytes);
  image.stream = program.stream;
  image.count = program.count;

  locate_slots(image, table);
  if (!slots_complete(table)) fail("%s", kVersionMessage);

  Loaded user = load_bounded(kSettingsFile, settings.bytes);
  std::fclose(user.stream);  // only read; nothing to lose on close
  terminate_settings(settings, user.count);

  parse_settings(settings, table, image);
  arrange_motd(image, table);
  check_layout(image, table);  // no run moves or damages a slot

  std::fputs("Writing progs.dat...\n", stdout);
  write_back(image);
  std::fputs("Done.\n", stdout);
  return 0;
}
