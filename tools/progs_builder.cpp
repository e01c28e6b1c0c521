// Building synthetic progs.dat images.
#include "progs_builder.h"

#include <cstring>
#include <stdexcept>

int row_of(std::size_t slot) {
  return slot >= motd_slot(1, 1) ? static_cast<int>(slot - motd_slot(1, 1)) / kMotdVariants + 1 : 0;
}

int variant_of(std::size_t slot) {
  return slot >= motd_slot(1, 1) ? static_cast<int>(slot - motd_slot(1, 1)) % kMotdVariants + 1 : 0;
}

int map_of(std::size_t slot) {
  return slot >= map_slot(0) && slot < map_slot(0) + kMapCount
             ? static_cast<int>(slot - map_slot(0))
             : -1;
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

void lay_marker(Bytes& bytes, std::size_t slot, std::size_t slot_offset) {
  lay_bytes(bytes, slot_offset + kSlots[slot].capacity + 1, kSlots[slot].marker);
}

Progs complete_progs(std::size_t size, std::size_t first, std::size_t gap, unsigned seed) {
  Progs progs{filler(size, seed), {}};
  std::size_t offset = first;
  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
    progs.offsets[slot] = offset;
    lay_marker(progs.bytes, slot, offset);
    offset += kSlots[slot].capacity + 1 + std::strlen(kSlots[slot].marker) + gap;
  }
  if (progs.bytes.size() > size) throw std::length_error("slots do not fit the image");
  return progs;
}

void lay_stock_texts(Progs& progs) {
  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
    std::string stock = map_of(slot) >= 0  ? "dm" + std::to_string(map_of(slot) + 1)
                        : row_of(slot) > 0 ? "stock line " + std::to_string(row_of(slot))
                                           : "2";
    lay_bytes(progs.bytes, progs.offsets[slot], stock + '\0');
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
