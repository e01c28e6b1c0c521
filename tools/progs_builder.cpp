// Building synthetic progs.dat images.
#include "progs_builder.h"

#include <stdexcept>

std::size_t capacity_of(const SlotId& id) {
  switch (id.letter) {
    case 'l': return 15;
    case 'm': return 40;
    default: return 1;
  }
}

std::string marker_of(const SlotId& id) {
  std::string marker = std::string(1, id.letter) + "tag";
  if (id.letter == 'l') marker += char('0' + id.index);
  if (id.letter == 'm') marker += std::string{char('0' + id.index), char('0' + id.variant)};
  return marker;
}

std::string variable_of(const SlotId& id) {
  switch (id.letter) {
    case 's': return "MAX_SUICIDES";
    case 'n': return "NUM_USER_MOTD_LINES";
    case 'l': return "USER_MAP" + std::to_string(id.index);
    default: return "USER_MOTD" + std::to_string(id.index) + "_" + std::to_string(id.variant);
  }
}

const std::array<SlotId, 42>& all_slots() {
  static const std::array<SlotId, 42> slots = [] {
    std::array<SlotId, 42> list{};
    std::size_t i = 0;
    list[i++] = {'s'};
    list[i++] = {'n'};
    for (int d = 0; d < 10; ++d) list[i++] = {'l', d};
    for (int r = 1; r <= 5; ++r)
      for (int v = 1; v <= 6; ++v) list[i++] = {'m', r, v};
    return list;
  }();
  return slots;
}

Bytes filler(std::size_t size, unsigned seed) {
  Bytes bytes(size);
  unsigned state = seed * 2654435761u + 12345u;
  for (std::size_t i = 0; i < size; ++i) {
    state = state * 1103515245u + 12345u;
    unsigned char byte = static_cast<unsigned char>(state >> 16);
    bytes[i] = byte == 't' ? 'u' : byte;
  }
  return bytes;
}

void lay_bytes(Bytes& bytes, std::size_t offset, const std::string& text) {
  if (bytes.size() < offset + text.size()) bytes.resize(offset + text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    bytes[offset + i] = static_cast<unsigned char>(text[i]);
}

void lay_marker(Bytes& bytes, const SlotId& id, std::size_t slot_offset) {
  lay_bytes(bytes, slot_offset + capacity_of(id) + 1, marker_of(id));
}

Progs complete_progs(std::size_t size, std::size_t first, std::size_t gap, unsigned seed) {
  Progs progs{filler(size, seed), {}};
  std::size_t offset = first;
  for (std::size_t i = 0; i < all_slots().size(); ++i) {
    const SlotId& id = all_slots()[i];
    progs.offsets[i] = offset;
    lay_marker(progs.bytes, id, offset);
    offset += capacity_of(id) + 1 + marker_of(id).size() + gap;
  }
  if (progs.bytes.size() > size) throw std::length_error("slots do not fit the image");
  return progs;
}

void lay_stock_texts(Progs& progs) {
  for (std::size_t i = 0; i < progs.offsets.size(); ++i) {
    const SlotId& id = all_slots()[i];
    std::string stock = id.letter == 'l'   ? "dm" + std::to_string(id.index + 1)
                        : id.letter == 'm' ? "stock line " + std::to_string(id.index)
                                           : "2";
    lay_bytes(progs.bytes, progs.offsets[i], stock + '\0');
  }
}

Progs sample_progs() {
  Progs progs = complete_progs(20000, 1500, 23, 7);
  lay_stock_texts(progs);
  return progs;
}

std::string text_at(const Bytes& bytes, std::size_t offset, std::size_t capacity) {
  std::string text;
  for (std::size_t i = offset; i <= offset + capacity && i < bytes.size() && bytes[i] != 0; ++i)
    text += static_cast<char>(bytes[i]);
  return text;
}
