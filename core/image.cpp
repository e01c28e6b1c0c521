// The tagged slot format: finding markers, building the slot table, and the
// bounded writes of slot bytes.
#include "core/image.h"

void locate_slots(const ProgramImage& image, SlotTable& table) {
  table = SlotTable{};
  // "tag" at offset 0 has no letter in front of it, and no "tag" begins
  // inside another.
  for (const unsigned char* tag = find_marker(image, image.bytes + 1); tag != nullptr;
       tag = find_marker(image, tag + 3)) {
    std::size_t slot = slot_named_by(tag);
    if (slot == kNoSlot) continue;
    // A slot that would begin before the image is named by nothing.
    std::size_t capacity = kSlots[slot].capacity, marker = tag - 1 - image.bytes;
    if (marker >= capacity + 1) table.slots[slot] = {marker - (capacity + 1), capacity};
  }
}

bool slots_complete(const SlotTable& table) {
  for (const Slot& slot : table.slots)
    if (slot.offset == kAbsent) return false;
  return true;
}

Error check_layout(const ProgramImage& image, const SlotTable& found) {
  SlotTable again;
  locate_slots(image, again);
  if (again == found) return {};
  return make_error("Values would change the slot markers of progs.dat\n");
}

void store_text(ProgramImage& image, const Slot& slot, const unsigned char* text,
                std::size_t length) {
  if (length > slot.capacity) length = slot.capacity;
  for (std::size_t i = 0; i < length; ++i) put_slot_byte(image, slot, i, text[i]);
  put_slot_byte(image, slot, length, 0);
}

std::size_t slot_length(const ProgramImage& image, const Slot& slot) {
  std::size_t length = 0;
  while (length < slot.capacity && slot_byte(image, slot, length) != 0) ++length;
  return length;
}
