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

/// Where each slot begins, in the order of the documented list.
using SlotOffsets = std::array<std::size_t, kSlotsDocumented>;

/// An image holding all 42 slots, with where each one begins.
struct Progs {
  Bytes bytes;
  SlotOffsets offsets;
  std::size_t offset_of(const std::string& variable) const { return offsets[slot_of(variable)]; }
};

/// `size` bytes with the 42 slots one behind the other, the first at `first`
/// and each next one `gap` bytes behind the previous marker.
Progs complete_progs(std::size_t size = 4096, std::size_t first = 100, std::size_t gap = 5,
                     unsigned seed = 1);

/// Slots `step` bytes apart from `first` on: in the documented order, or
/// reversed, the last slot of the list at `first`.
SlotOffsets spaced_offsets(std::size_t first = 60, std::size_t step = 60);
SlotOffsets reversed_offsets(std::size_t first = 60, std::size_t step = 60);

/// A slot that begins elsewhere than the layout puts it.
struct SlotMove {
  std::string variable;
  std::size_t offset;
};

/// `background` with the marker of each slot laid behind the slot at
/// `offsets`, in the documented order; but the slots in `moved` begin where
/// given instead, their markers laid after all the others (over any bytes of
/// theirs), and the slots in `left_out` get no marker at all. With moves, two
/// slots may share bytes, or one may lack its marker behind it.
Progs laid_progs(Bytes background, const SlotOffsets& offsets,
                 const std::vector<SlotMove>& moved = {},
                 const std::vector<std::string>& left_out = {});

/// `bytes` with the first byte of every `marker` in them turned into an "X":
/// the slot of that marker is no longer found.
Bytes without(Bytes bytes, const std::string& marker);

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
