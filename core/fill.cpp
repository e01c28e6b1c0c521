// The in-memory steps of a run, in the order every run takes them, and the
// image of the check's own: the 42 slots one behind the other, each followed
// by its marker.
#include "core/fill.h"

#include <cstring>

#include "core/motd.h"

namespace {

// The slots, each with its marker and a zero on either side.
constexpr std::size_t kApartSize = [] {
  std::size_t size = 1;
  for (const Variable& variable : kVariables) {
    std::size_t length = 0;
    while (variable.marker[length] != 0) ++length;
    size += variable.capacity + 1 + length + 1;
  }
  return size;
}();
static_assert(kApartSize <= kLoadBound, "the slots laid apart fit the image");

// A zero in front of every slot and behind every marker: no value, whatever it
// begins or ends with, makes a marker with the bytes around its slot, and no
// marker reads a value's bytes as its digits. So after any values the slots
// are found where they were laid, the layout check at the end of the run's
// steps always passes here, and every error is one of the settings.
void lay_slots_apart(ProgramImage& image) {
  std::memset(image.bytes, 0, sizeof image.bytes);
  std::size_t at = 1;
  for (const Variable& variable : kVariables) {
    at += variable.capacity + 1;
    std::size_t length = std::strlen(variable.marker);
    std::memcpy(image.bytes + at, variable.marker, length);
    at += length + 1;
  }
  image.count = kApartSize;
}

}  // namespace

Error fill_slots(const SettingsText& settings, const SlotTable& table, ProgramImage& image,
                 ParseNotes* notes) {
  if (Error error = parse_settings(settings, table, image, notes)) return error;
  if (Error error = arrange_motd(image, table)) return error;
  return check_layout(image, table);  // no value may move or damage a slot
}

Error check_settings(const SettingsText& settings, ProgramImage& image, SlotTable& table,
                     ParseNotes* notes) {
  lay_slots_apart(image);
  locate_slots(image, table);
  return fill_slots(settings, table, image, notes);
}
