// An image of the check's own: the slots of the slot table one behind the
// other, each followed by its marker.
#include "core/check.h"

#include <cstring>

#include "core/fill.h"

namespace {

// The slots, each with its marker and a zero on either side.
constexpr std::size_t kApartSize = [] {
  std::size_t size = 1;
  for (const SlotInfo& slot : kSlots) {
    std::size_t length = 0;
    while (slot.marker[length] != 0) ++length;
    size += slot.capacity + 1 + length + 1;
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
  for (const SlotInfo& slot : kSlots) {
    at += slot.capacity + 1;
    std::size_t length = std::strlen(slot.marker);
    std::memcpy(image.bytes + at, slot.marker, length);
    at += length + 1;
  }
  image.count = kApartSize;
}

}  // namespace

Error check_settings(const SettingsText& settings, ProgramImage& image, SlotTable& table) {
  lay_slots_apart(image);
  locate_slots(image, table);
  return fill_slots(settings, table, image);
}
