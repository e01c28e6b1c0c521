// The tagged slot format: finding markers, building the slot table, and the
// bounded writes of slot bytes.
#include "core/image.h"

namespace {

// The message names no slot: it is the same for a file of another server and
// for one whose slots were damaged, and it has never had a line feed at its
// end.
constexpr char kMissingSlotText[] =
    "Bad progs.dat\nvarnel only works with Ostrum Server or Brindle Pellitor versions 4.0 and up.";

// The first "tag" at or behind `from` inside the image's `count` bytes, or
// nullptr when there is none.
const unsigned char* find_marker(const ProgramImage& image, const unsigned char* from) {
  const unsigned char* const end = image.bytes + image.count;
  for (const unsigned char* t = from; end - t >= 3; ++t) {
    t = static_cast<const unsigned char*>(std::memchr(t, 't', end - t - 2));
    if (t == nullptr) return nullptr;
    if (t[1] == 'a' && t[2] == 'g') return t;
  }
  return nullptr;
}

}  // namespace

void locate_slots(const ProgramImage& image, SlotTable& table) {
  table = SlotTable{};
  // "tag" at offset 0 has no letter in front of it, and no "tag" begins
  // inside another.
  for (const unsigned char* tag = find_marker(image, image.bytes + 1); tag != nullptr;
       tag = find_marker(image, tag + 3)) {
    std::size_t slot = slot_named_by(tag);
    if (slot == kNoSlot) continue;
    // A slot that would begin before the image is named by nothing.
    std::size_t capacity = kVariables[slot].capacity, marker = tag - 1 - image.bytes;
    if (marker >= capacity + 1) table.slots[slot] = {marker - (capacity + 1), capacity};
  }
}

bool slots_complete(const SlotTable& table) {
  for (const Slot& slot : table.slots)
    if (slot.offset == kAbsent) return false;
  return true;
}

Error missing_slot_error() {
  Error error{};
  std::strcpy(error.text, kMissingSlotText);
  return error;
}

SlotOverlap overlapping_slots(const SlotTable& table) {
  std::size_t end[kSlotCount];  // one past the last byte of each slot's marker
  for (std::size_t slot = 0; slot < kSlotCount; ++slot)
    end[slot] = table.slots[slot].offset + table.slots[slot].capacity + 1 +
                std::strlen(kVariables[slot].marker);
  // The first slot that shares a byte with any shares none with a slot before
  // it, which would have come first: its partner is looked for behind it.
  for (std::size_t a = 0; a < kSlotCount; ++a)
    for (std::size_t b = a + 1; b < kSlotCount; ++b)
      if (table.slots[a].offset < end[b] && table.slots[b].offset < end[a]) return {a, b};
  return {};
}

Error check_slots(const SlotTable& table, const char* file) {
  if (!slots_complete(table)) return missing_slot_error();
  SlotOverlap overlap = overlapping_slots(table);
  if (overlap.first == kNoSlot) return {};
  return make_error("The slots of %s and %s overlap in %s", kVariables[overlap.first].name,
                    kVariables[overlap.second].name, file);
}

Error check_layout(const ProgramImage& image, const SlotTable& found) {
  SlotTable again;
  locate_slots(image, again);
  if (again == found) return {};
  return make_error("Values would change the slot markers of progs.dat");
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
