// The tagged slot format: finding markers, building the slot table, and the
// bounded reads and writes of slot bytes.
#include "image/image.h"

#include <cstring>

#include "driver/fail.h"

namespace {

constexpr std::size_t kSingleCapacity = 1;
constexpr std::size_t kMapCapacity = 15;
constexpr std::size_t kMotdCapacity = 40;

bool is_digit_in(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

}  // namespace

std::optional<std::size_t> find_tag(const unsigned char* bytes, std::size_t length,
                                    std::size_t start) {
  // memchr finds each candidate 't' far faster than a byte loop over 16 KB.
  while (length >= 3 && start <= length - 3) {
    const void* hit = std::memchr(bytes + start, 't', length - 2 - start);
    if (hit == nullptr) return std::nullopt;
    std::size_t p = static_cast<const unsigned char*>(hit) - bytes;
    if (bytes[p + 1] == 'a' && bytes[p + 2] == 'g') return p;
    start = p + 1;
  }
  return std::nullopt;
}

std::optional<std::size_t> find_marker(const ProgramImage& image, std::size_t start) {
  return find_tag(image.bytes, image.count, start);
}

MarkerName name_marker(const unsigned char* bytes, std::size_t length, std::size_t q) {
  MarkerName none{0, 0, 0, 0};
  if (q == 0) return none;  // no letter in front of "tag"
  unsigned char letter = bytes[q - 1];
  switch (letter) {
    case 's':
    case 'n': return {letter, 0, 0, kSingleCapacity};
    case 'l':
      if (q + 3 < length && is_digit_in(bytes[q + 3], '0', '9'))
        return {letter, bytes[q + 3] - '0', 0, kMapCapacity};
      return none;
    case 'm':
      if (q + 4 < length && is_digit_in(bytes[q + 3], '1', '5') &&
          is_digit_in(bytes[q + 4], '1', '6'))
        return {letter, bytes[q + 3] - '0', bytes[q + 4] - '0', kMotdCapacity};
      return none;
    default: return none;
  }
}

void locate_slots(const ProgramImage& image, SlotTable& table) {
  table = SlotTable{};
  std::size_t search = 0;
  while (std::optional<std::size_t> q = find_marker(image, search)) {
    search = *q + 3;
    MarkerName name = name_marker(image.bytes, image.count, *q);
    // A slot occupies capacity + 1 bytes right before its marker letter at q - 1;
    // a marker too close to the start names no slot rather than one outside the image.
    if (name.letter == 0 || *q < name.capacity + 2) continue;
    Slot slot{*q - (name.capacity + 2), name.capacity};
    switch (name.letter) {
      case 's': table.suicides = slot; break;
      case 'n': table.motd_lines = slot; break;
      case 'l': table.maps[name.index] = slot; break;
      case 'm': table.motd[name.index - 1][name.variant - 1] = slot; break;
    }
  }
}

bool slots_complete(const SlotTable& table) {
  if (!table.suicides || !table.motd_lines) return false;
  for (const std::optional<Slot>& map : table.maps)
    if (!map) return false;
  for (const auto& row : table.motd)
    for (const std::optional<Slot>& line : row)
      if (!line) return false;
  return true;
}

void check_layout(const ProgramImage& image, const SlotTable& found) {
  SlotTable again;
  locate_slots(image, again);
  if (!(again == found)) fail("Values would change the slot markers of progs.dat\n");
}

void put_slot_byte(ProgramImage& image, const Slot& slot, std::size_t index, unsigned char byte) {
  if (index <= slot.capacity) image.bytes[slot.offset + index] = byte;
}

void store_text(ProgramImage& image, const Slot& slot, const unsigned char* text,
                std::size_t length) {
  if (length > slot.capacity) length = slot.capacity;
  for (std::size_t i = 0; i < length; ++i) put_slot_byte(image, slot, i, text[i]);
  put_slot_byte(image, slot, length, 0);
}

unsigned char slot_byte(const ProgramImage& image, const Slot& slot, std::size_t index) {
  return index <= slot.capacity ? image.bytes[slot.offset + index] : 0;
}

std::size_t slot_length(const ProgramImage& image, const Slot& slot) {
  std::size_t length = 0;
  while (length < slot.capacity && image.bytes[slot.offset + length] != 0) ++length;
  return length;
}
