// The one builder of progs.dat images for the tests, the sample, the
// benchmark and the fuzz corpus: filler bytes with the 42 slot markers laid
// at chosen offsets, as the documents describe the slots (documented_slots.h).
// Slots are named by their index in that list.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "documented_slots.h"

using Bytes = std::vector<unsigned char>;

/// `size` bytes of every value but 't', so that the filler holds no "tag".
Bytes filler(std::size_t size, unsigned seed = 1);

/// Writes the marker of `slot` right behind a slot that begins at `slot_offset`.
void lay_marker(Bytes& bytes, std::size_t slot, std::size_t slot_offset);

/// Writes `text` at `offset`, growing the image when needed.
void lay_bytes(Bytes& bytes, std::size_t offset, const std::string& text);

/// An image holding all 42 slots, with where each one begins, in the order of
/// the documented list.
struct Progs {
  Bytes bytes;
  std::array<std::size_t, kSlotsDocumented> offsets;
  std::size_t offset_of(const std::string& variable) const { return offsets[slot_of(variable)]; }
};

/// `size` bytes with the 42 slots one behind the other, the first at `first`
/// and each next one `gap` bytes behind the previous marker.
Progs complete_progs(std::size_t size = 4096, std::size_t first = 100, std::size_t gap = 5,
                     unsigned seed = 1);

/// An image of 16484 bytes, longer than the 16384 read, whose slots lie one
/// behind the other from offset 100 with `control` (a few bytes that a
/// text-mode stream would change) between them: at offset 0, in front of
/// every slot, in the last bytes of every map and message slot, and at 16394.
Progs control_progs(const std::string& control);

/// Writes a stock text and its zero into every slot: "2" into the single ones,
/// "dm1".."dm10" into the maps, "stock line <row>" into the messages.
void lay_stock_texts(Progs& progs);

/// The sample game directory's progs.dat: 20000 bytes, more than the 16 KB
/// looked at, with every slot holding its stock text.
Progs sample_progs();

/// The text of the slot that begins at `offset` and holds `holds`
/// characters: its bytes up to its first zero, or all its `holds` + 1 bytes
/// when none of them is zero. Bytes past the image read as zeros. The one
/// reader of a slot's text on the tests' side.
std::string text_at(std::span<const unsigned char> bytes, std::size_t offset, std::size_t holds);
