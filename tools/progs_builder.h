// The one builder of progs.dat images for every test and for the sample:
// filler bytes with the 42 slot markers of the slot table laid at chosen
// offsets. Slots are named by their index in kSlots.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "core/slot_table.h"

using Bytes = std::vector<unsigned char>;

/// The row (1 to 5) of a message slot, 0 for any other slot.
int row_of(std::size_t slot);

/// The variant (1 to 6) of a message slot, 0 for any other slot.
int variant_of(std::size_t slot);

/// The map (0 to 9) of a map slot, -1 for any other slot.
int map_of(std::size_t slot);

/// `size` bytes of every value but 't', so that the filler holds no "tag".
Bytes filler(std::size_t size, unsigned seed = 1);

/// Writes the marker of `slot` right behind a slot that begins at `slot_offset`.
void lay_marker(Bytes& bytes, std::size_t slot, std::size_t slot_offset);

/// Writes `text` at `offset`, growing the image when needed.
void lay_bytes(Bytes& bytes, std::size_t offset, const std::string& text);

/// An image of `size` bytes holding all 42 slots, the first at `first` and
/// each next one `gap` bytes behind the previous marker; `offsets` in the
/// order of kSlots.
struct Progs {
  Bytes bytes;
  std::array<std::size_t, kSlotCount> offsets;
};
Progs complete_progs(std::size_t size = 4096, std::size_t first = 100, std::size_t gap = 5,
                     unsigned seed = 1);

/// Writes a stock text and its zero into every slot: "2" into the single ones,
/// "dm1".."dm10" into the maps, "stock line <row>" into the messages.
void lay_stock_texts(Progs& progs);

/// The sample game directory's progs.dat: 20000 bytes, more than the 16 KB
/// looked at, with every slot holding its stock text.
Progs sample_progs();

/// The zero-terminated text at `offset`, at most `capacity` + 1 bytes looked at.
std::string text_at(const Bytes& bytes, std::size_t offset, std::size_t capacity);
