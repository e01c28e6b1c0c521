// The program image: the in-memory copy of the start of progs.dat, the tagged
// slots inside it, and the one way of reading and writing a slot's bytes.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>

#include "image/error.h"

/// The most bytes read from either file; also the size of the image.
inline constexpr std::size_t kLoadBound = 16384;

/// The program file, by its name in the current directory.
inline constexpr const char* kProgramFile = "progs.dat";

/// The first bytes of progs.dat exactly as stored, and the update stream on it.
struct ProgramImage {
  unsigned char bytes[kLoadBound];  ///< bytes from `count` on are zero
  std::size_t count;                ///< file bytes held, 0 to kLoadBound
  std::FILE* stream;                ///< open from loading until write_back
};

/// A string field inside the image: `capacity` characters and a zero,
/// followed at once by its marker.
struct Slot {
  std::size_t offset;
  std::size_t capacity;
  bool operator==(const Slot&) const = default;
};

inline constexpr std::size_t kMapCount = 10;
inline constexpr int kMotdRows = 5;
inline constexpr int kMotdVariants = 6;

/// Where the 42 slots lie; each entry absent until a marker names it.
struct SlotTable {
  std::optional<Slot> suicides;
  std::optional<Slot> motd_lines;
  std::optional<Slot> maps[kMapCount];
  std::optional<Slot> motd[kMotdRows][kMotdVariants];  ///< [row - 1][variant - 1]
  bool operator==(const SlotTable&) const = default;
};

/// The letter of the slot marker that "tag" at `q` (at least 1) completes,
/// its letter and digits all read inside `length` bytes; 0 when it names no
/// slot.
unsigned char marker_letter(const unsigned char* bytes, std::size_t length, std::size_t q);

/// Fills `table` in one forward pass; the highest valid marker of a slot decides.
void locate_slots(const ProgramImage& image, SlotTable& table);

/// True when all 42 entries of `table` are present.
bool slots_complete(const SlotTable& table);

/// The one message for a progs.dat that lacks any slot; no line feed at its end.
inline constexpr const char* kVersionMessage =
    "Bad progs.dat\nvarnel only works with Ostrum Server or Brindle Pellitor versions 4.0 and up.";

/// An error unless locating the slots of the filled image gives `found`
/// again, so that no run ever moves or damages a slot; since `found` was
/// located, only the bytes of its slots and of their markers may have changed.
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

/// The byte at `index` of `slot`.
inline unsigned char slot_byte(const ProgramImage& image, const Slot& slot, std::size_t index) {
  return index <= slot.capacity ? image.bytes[slot.offset + index] : 0;
}

/// Length of the slot's text: characters before its first zero, at most capacity.
std::size_t slot_length(const ProgramImage& image, const Slot& slot);

/// Writes the image's `count` bytes over the start of progs.dat and closes it;
/// false when repositioning, writing or closing failed.
bool write_back(ProgramImage& image);
