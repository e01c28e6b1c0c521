// The one builder of progs.dat images for every test and for the sample:
// filler bytes with the 42 slot markers laid at chosen offsets.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

/// A slot named by its marker: letter 's', 'n', 'l' (index 0..9) or 'm'
/// (index = row 1..5, variant 1..6).
struct SlotId {
  char letter;
  int index = 0;
  int variant = 0;
};

/// Characters the slot holds, not counting its zero: 1, 15 or 40.
std::size_t capacity_of(const SlotId& id);

/// The marker text, e.g. "stag", "ltag3", "mtag25".
std::string marker_of(const SlotId& id);

/// The userdefs.cfg variable that fills the slot, e.g. "USER_MOTD2_5".
std::string variable_of(const SlotId& id);

/// All 42 slots in slot-table order: suicides, line count, maps 0..9, then
/// messages row by row, variants 1..6 within a row.
const std::array<SlotId, 42>& all_slots();

/// `size` bytes of every value but 't', so that the filler holds no "tag".
Bytes filler(std::size_t size, unsigned seed = 1);

/// Writes the marker of `id` right behind a slot that begins at `slot_offset`.
void lay_marker(Bytes& bytes, const SlotId& id, std::size_t slot_offset);

/// Writes `text` at `offset`, growing the image when needed.
void lay_bytes(Bytes& bytes, std::size_t offset, const std::string& text);

/// An image of `size` bytes holding all 42 slots, the first at `first` and
/// each next one `gap` bytes behind the previous marker; `offsets` in
/// all_slots() order.
struct Progs {
  Bytes bytes;
  std::array<std::size_t, 42> offsets;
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
