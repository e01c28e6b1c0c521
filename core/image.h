// The program image: the in-memory copy of the start of progs.dat, where its
// slots lie, and the one way of reading and writing a slot's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/error.h"
#include "core/variables.h"

/// The most bytes read from either file; also the size of the image.
inline constexpr std::size_t kLoadBound = 16384;

/// The program file, by its name in the current directory.
inline constexpr const char* kProgramFile = "progs.dat";

/// Zero bytes behind the image, so that the digits behind a "tag" at its
/// very end can be read as behind any other: no digit stands there.
inline constexpr std::size_t kImageSlack = 2;

/// The first bytes of progs.dat exactly as stored.
struct ProgramImage {
  unsigned char bytes[kLoadBound + kImageSlack];  ///< bytes from `count` on are zero
  std::size_t count;                              ///< file bytes held, 0 to kLoadBound
};

/// Where a slot stands for its offset when no marker names it.
inline constexpr std::size_t kAbsent = SIZE_MAX;

/// A string field inside the image: `capacity` characters and a zero,
/// followed at once by its marker.
struct Slot {
  std::size_t offset = kAbsent;
  std::size_t capacity = 0;
  bool operator==(const Slot&) const = default;  // GCOVR_EXCL_BR_LINE: offset gives capacity
};

/// Where the 42 slots lie in the image, in the order of kVariables.
struct SlotTable {
  Slot slots[kSlotCount];
  bool operator==(const SlotTable&) const = default;
};

/// Fills `table` in one forward pass over the image; where several markers
/// name one slot, the one at the highest offset decides.
void locate_slots(const ProgramImage& image, SlotTable& table);

/// True when all 42 slots of `table` are present.
bool slots_complete(const SlotTable& table);

/// The one message for a progs.dat that lacks any slot, and the one message
/// that ends without a line feed.
Error missing_slot_error();

/// Two slots of a table that share a byte, each slot taken with its marker
/// (its capacity + 1 bytes and the marker behind them): `first` is the first
/// slot in the table's order that shares a byte with any other, `second` the
/// first that shares one with it. Both are kNoSlot when the slots lie apart.
struct SlotOverlap {
  std::size_t first = kNoSlot;
  std::size_t second = kNoSlot;
};

/// Where the slots of the complete `table` overlap, if anywhere.
SlotOverlap overlapping_slots(const SlotTable& table);

/// An error unless a run can fill the slots of `table`, found in `file`: the
/// version message when one is missing, "The slots of A and B overlap in FILE"
/// when two of them share a byte, for a value written into one would land in
/// the other.
Error check_slots(const SlotTable& table, const char* file);

/// An error unless locating the slots of the filled image gives `found`
/// again, so that no run ever moves or damages a slot.
Error check_layout(const ProgramImage& image, const SlotTable& found);

/// Writes `byte` at `index` of `slot`; an index past the slot's zero byte
/// (capacity) is not written, so no write ever reaches a marker.
inline void put_slot_byte(ProgramImage& image, const Slot& slot, std::size_t index,
                          unsigned char byte) {
  if (index <= slot.capacity) image.bytes[slot.offset + index] = byte;
}

/// Stores `length` bytes of `text` and a zero from the slot's first byte,
/// cut at the slot's capacity.
void store_text(ProgramImage& image, const Slot& slot, const unsigned char* text,
                std::size_t length);

/// The byte at `index` of `slot`; 0 past its capacity + 1 bytes.
inline unsigned char slot_byte(const ProgramImage& image, const Slot& slot, std::size_t index) {
  // Every caller asks for a byte of the text or the zero behind it.
  return index <= slot.capacity ? image.bytes[slot.offset + index] : 0;  // GCOVR_EXCL_BR_LINE
}

/// Length of the slot's text: characters before its first zero, at most capacity.
std::size_t slot_length(const ProgramImage& image, const Slot& slot);
