// varnel: fills the text slots of progs.dat from userdefs.cfg. This file is
// the run sequence, step by step.
#include <cstdio>

#include "driver/fail.h"
#include "driver/load.h"
#include "driver/run.h"

namespace {

// Run-wide state: fixed in size, zero before the run, never on the heap.
ProgramImage image;
SettingsText settings;
SlotTable table;

void load_settings(SettingsText& text) {
  Loaded user = load_bounded(kSettingsFile, text.bytes);
  std::fclose(user.stream);  // only read; nothing to lose on close
  terminate_settings(text, user.count);
}

}  // namespace

int main() {
  std::fputs("*** Running varnel ***\n", stdout);

  Loaded program = load_bounded(kProgramFile, image.bytes);
  image.stream = program.stream;
  image.count = program.count;

  if (Error error = run_in_memory(image, table, settings, load_settings))
    fail(error.format, error.first, error.second);

  std::fputs("Writing progs.dat...\n", stdout);
  if (!write_back(image)) fail("Cannot write %s\n", kProgramFile);
  std::fputs("Done.\n", stdout);
  return 0;
}
