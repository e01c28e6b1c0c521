// The in-memory steps of a run, in the order every run takes them.
#include "core/fill.h"

#include "core/motd.h"

Error fill_slots(const SettingsText& settings, const SlotTable& table, ProgramImage& image,
                 ParseNotes* notes) {
  if (Error error = parse_settings(settings, table, image, notes)) return error;
  // The layout's errors name their variable: a check explains them at the
  // line of its last statement.
  Error error = arrange_motd(image, table);
  if (error && notes != nullptr) error.line = notes->set_at[error.slot];
  if (error) return error;
  return check_layout(image, table);  // no value may move or damage a slot
}
