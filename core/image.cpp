// The tagged slot format: finding markers, building the slot table, and the
// bounded writes of slot bytes.
#include "core/image.h"

#include <cstring>

std::size_t find_marker(const ProgramImage& image, std::size_t start) {
  if (image.count < 3 || start >= image.count - 2) return kAbsent;
  const unsigned char* const end = image.bytes + image.count - 2;  // every "tag" begins before it
  for (const unsigned char* t = image.bytes + start; t < end; ++t) {
    t = static_cast<const unsigned char*>(std::memchr(t, 't', end - t));
    if (t == nullptr) break;
    if (t[1] == 'a' && t[2] == 'g') return t - image.bytes;
  }
  return kAbsent;
}

void locate_slots(const ProgramImage& image, SlotTable& table) {
  table = SlotTable{};
  // At offset 0 "tag" has no letter in front of it, and no "tag" begins
  // inside another.
  for (std::size_t q = find_marker(image, 1); q != kAbsent; q = find_marker(image, q + 3)) {
    std::size_t slot = slot_of_marker(image.bytes + q - 1, image.count - (q - 1));
    if (slot == kNoSlot) continue;
    std::size_t capacity = kSlots[slot].capacity;
    // A slot that would begin before the image is named by nothing.
    if (q >= capacity + 2) table.slots[slot] = {q - (capacity + 2), capacity};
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
