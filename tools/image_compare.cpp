// Comparing two images outside their slots.
#include "image_compare.h"

#include <algorithm>

// Scans the length both images share, testing a byte against the slots only where the images
// differ, and falls back to comparing lengths.
std::size_t first_change_outside_slots(std::span<const unsigned char> after,
                                       std::span<const unsigned char> before,
                                       const SlotOffsets& offsets) {
  const std::size_t common = std::min(after.size(), before.size());
  for (std::size_t at = 0; at < common; ++at) {
    if (after[at] == before[at]) continue;
    bool in_slot = false;
    // The end is inclusive: a slot at 100 holding 15 covers 100 to 115.
    for (std::size_t slot = 0; slot < kSlotsDocumented && !in_slot; ++slot)
      in_slot = offsets[slot] != kKeptSlot && at >= offsets[slot] &&
                at <= offsets[slot] + kDocumentedSlots[slot].holds;
    if (!in_slot) return at;
  }
  return after.size() == before.size() ? kNoChange : common;
}
