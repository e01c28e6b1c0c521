// The first difference of two images, named by slot.
#include "image_diff.h"

#include <cstdio>

// Offsets and documented slots are matched by index, so both must list the slots in the same
// order.
SlotPlaces places_of(const SlotOffsets& offsets) {
  SlotPlaces places;
  for (std::size_t slot = 0; slot < kSlotsDocumented; ++slot)
    places.push_back({kDocumentedSlots[slot].variable, offsets[slot], kDocumentedSlots[slot].holds,
                      kDocumentedSlots[slot].marker});
  return places;
}

SlotPlaces places_of(const Progs& progs) { return places_of(progs.offsets); }

namespace {

// The byte is unsigned so that one above 0x7F prints as two hex digits: 0xE9 gives \xE9. That
// longest form takes four characters and a zero, which fits the buffer.
void append_shown(std::string& text, unsigned char byte) {
  char escaped[8];
  if (byte == '"' || byte == '\\')
    std::snprintf(escaped, sizeof escaped, "\\%c", byte);
  else if (byte == '\n')
    std::snprintf(escaped, sizeof escaped, "\\n");
  else if (byte >= 0x20 && byte <= 0x7E)
    std::snprintf(escaped, sizeof escaped, "%c", byte);
  else
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
  text += escaped;
}

}  // namespace

std::string listed(const Bytes& bytes, std::size_t offset, std::size_t holds) {
  std::string text = text_at(bytes, offset, holds), shown = "\"";
  const bool unterminated = text.size() > holds;  // all its bytes, none of them zero
  // The byte in the place of the terminating zero is not part of the value: with holds 15, a text
  // of 16 bytes is shown as its first 15.
  if (unterminated) text.pop_back();
  for (char c : text) append_shown(shown, static_cast<unsigned char>(c));
  shown += '"';
  if (unterminated) shown += " unterminated";
  return shown;
}

namespace {

// The difference of the two images at `at`, named by slot, and that of their
// lengths; only the latter when `at` lies past either image.
std::string difference_at(std::size_t at, const Bytes& got, const Bytes& want,
                          const SlotPlaces& places) {
  std::string length;
  if (got.size() != want.size())
    length = "the image has " + std::to_string(got.size()) + " bytes where " +
             std::to_string(want.size()) + " are expected";
  // Past the end of either image there is no byte to compare. For equal images the length text is
  // empty too, so the result is "".
  if (at >= got.size() || at >= want.size()) return length;

  std::string text = "first difference at offset " + std::to_string(at) + ", ";
  for (const SlotPlace& slot : places)
    if (at >= slot.offset && at <= slot.offset + slot.holds) {
      return text + "index " + std::to_string(at - slot.offset) + " of " + slot.variable +
             ": it holds " + listed(got, slot.offset, slot.holds) + " where " +
             listed(want, slot.offset, slot.holds) + " is expected" +
             (length.empty() ? "" : "; " + length);
    }
  text += "outside every slot";
  for (const SlotPlace& slot : places) {
    std::size_t marker = slot.offset + slot.holds + 1;
    if (at >= marker && at < marker + slot.marker.size())
      text += " (in the marker " + slot.marker + " of " + slot.variable + ")";
  }
  std::string now, then;
  append_shown(now, got[at]);
  append_shown(then, want[at]);
  return text + ": the byte \"" + now + "\" where \"" + then + "\" is expected" +
         (length.empty() ? "" : "; " + length);
}

}  // namespace

std::string image_difference(const Bytes& got, const Bytes& want, const SlotPlaces& places) {
  std::size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  // When one image is the beginning of the other, the loop stops at the shorter length and only
  // the lengths are reported: 5 bytes against 7 that agree in the first 5 give at = 5.
  return difference_at(at, got, want, places);
}

std::string outside_slots_difference(const Bytes& got, const Bytes& want,
                                     const SlotOffsets& offsets,
                                     const std::vector<std::string>& kept) {
  SlotOffsets may_change = offsets;
  // Kept slots are taken out of the copy only, so a change in one of them is found.
  for (const std::string& variable : kept) may_change[slot_of(variable)] = kKeptSlot;
  std::size_t at = first_change_outside_slots(got, want, may_change);
  // The places come from the full offsets, not from may_change, so a difference inside a kept slot
  // is still reported under that slot's name.
  return at == kNoChange ? "" : difference_at(at, got, want, places_of(offsets));
}
