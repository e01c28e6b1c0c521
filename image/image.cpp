// The tagged slot format: finding markers, building the slot table, and the
// bounded reads and writes of slot bytes.
#include "image/image.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::size_t kSingleCapacity = 1;
constexpr std::size_t kMapCapacity = 15;
constexpr std::size_t kMotdCapacity = 40;

bool is_digit_in(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

// Calls `visit(q)` in increasing order for every q >= start with "tag" at
// bytes[q..q+2] inside `length` bytes, until a call returns true; gives that
// q, or `length` when none does. No "tag" can begin inside another, so every
// occurrence of a block comes out of one search, however densely they crowd.
template <typename Visit>
inline std::size_t scan_tags(const unsigned char* bytes, std::size_t length, std::size_t start,
                             Visit visit) {
  if (length < 3) return length;
  const std::size_t end = length - 2;  // every "tag" begins before it
  std::size_t p = start;
#if defined(__SSE2__)
  // Sixteen places at a time, each block's loads inside the `length` bytes: a
  // block without a 't' costs one comparison, and its "tag"s come out of three.
  const __m128i t = _mm_set1_epi8('t'), a = _mm_set1_epi8('a'), g = _mm_set1_epi8('g');
  auto equal = [bytes](std::size_t at, __m128i wanted) {
    return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at)), wanted);
  };
  for (; p + 16 <= end; p += 16) {
    __m128i is_t = equal(p, t);
    if (_mm_movemask_epi8(is_t) == 0) continue;
    __m128i is_tag = _mm_and_si128(is_t, _mm_and_si128(equal(p + 1, a), equal(p + 2, g)));
    for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(is_tag)); mask != 0;
         mask &= mask - 1)
      if (visit(p + __builtin_ctz(mask))) return p + __builtin_ctz(mask);
  }
#endif
  for (; p < end; ++p)
    if (bytes[p] == 't' && bytes[p + 1] == 'a' && bytes[p + 2] == 'g' && visit(p)) return p;
  return length;
}

// The smallest p >= start with "tag" at bytes[p..p+2] inside `length` bytes,
// or `length` when there is none.
inline std::size_t next_tag(const unsigned char* bytes, std::size_t length, std::size_t start) {
  return scan_tags(bytes, length, start, [](std::size_t) { return true; });
}

}  // namespace

// The C library's memchr would find one byte as fast, but it lies in pages of
// the library that nothing else of a run touches, and mapping them costs a run
// more memory than all of its own code and data.
const unsigned char* find_either(const unsigned char* from, std::size_t n, unsigned char a,
                                 unsigned char b) {
  std::size_t i = 0;
#if defined(__SSE2__)
  if (n >= 16) {
    const __m128i wanted_a = _mm_set1_epi8(static_cast<char>(a));
    const __m128i wanted_b = _mm_set1_epi8(static_cast<char>(b));
    auto equal = [&](std::size_t at) {
      __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at));
      return _mm_or_si128(_mm_cmpeq_epi8(block, wanted_a), _mm_cmpeq_epi8(block, wanted_b));
    };
    auto hits = [&](std::size_t at) { return static_cast<unsigned>(_mm_movemask_epi8(equal(at))); };
    // Four blocks at a time over long stretches; the block that hit is found below.
    for (; i + 64 <= n; i += 64) {
      __m128i any = _mm_or_si128(_mm_or_si128(equal(i), equal(i + 16)),
                                 _mm_or_si128(equal(i + 32), equal(i + 48)));
      if (_mm_movemask_epi8(any) != 0) break;
    }
    for (; i + 16 <= n; i += 16)
      if (unsigned mask = hits(i)) return from + i + __builtin_ctz(mask);
    // The last block ends at the last byte; its bytes before i were looked at.
    if (i < n)
      if (unsigned mask = hits(n - 16) >> (16 - (n - i))) return from + i + __builtin_ctz(mask);
    return nullptr;
  }
#endif
  for (; i < n; ++i)
    if (from[i] == a || from[i] == b) return from + i;
  return nullptr;
}

std::optional<std::size_t> find_tag(const unsigned char* bytes, std::size_t length,
                                    std::size_t start) {
  std::size_t p = next_tag(bytes, length, start);
  if (p == length) return std::nullopt;
  return p;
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

namespace {

// What "tag" at q names in the image: letter 0 when it names no slot, also
// when the slot would begin before the image. A slot occupies capacity + 1
// bytes right before its marker letter at q - 1.
MarkerName slot_name(const ProgramImage& image, std::size_t q) {
  MarkerName name = name_marker(image.bytes, image.count, q);
  if (name.letter != 0 && q < name.capacity + 2) name.letter = 0;
  return name;
}

// The entry of `table` that a marker of `name` sets.
template <typename Table>
auto& entry_of(Table& table, const MarkerName& name) {
  switch (name.letter) {
    case 's': return table.suicides;
    case 'n': return table.motd_lines;
    case 'l': return table.maps[name.index];
    default: return table.motd[name.index - 1][name.variant - 1];
  }
}

constexpr Error kLayoutChanged{"Values would change the slot markers of progs.dat\n"};

// False unless the marker of `entry` still names it and no occurrence of
// "tag" whose naming bytes reach into the slot names a slot that `found`
// lacks or lies behind that slot's marker.
bool check_near(const ProgramImage& image, const SlotTable& found,
                const std::optional<Slot>& entry) {
  if (!entry) return true;
  const unsigned char* bytes = image.bytes;
  std::size_t marker = entry->offset + entry->capacity + 2;  // its "tag"
  MarkerName own = slot_name(image, marker);
  if (marker + 3 > image.count || bytes[marker] != 't' || bytes[marker + 1] != 'a' ||
      bytes[marker + 2] != 'g' || own.letter == 0 || &entry_of(found, own) != &entry)
    return false;
  // What "tag" at q names rests on the bytes q - 1 to q + 4.
  std::size_t first = entry->offset < 4 ? 0 : entry->offset - 4;
  std::size_t last = entry->offset + entry->capacity + 1;
  std::size_t length = last + 3 < image.count ? last + 3 : image.count;
  for (std::size_t q = next_tag(bytes, length, first); q < length;
       q = next_tag(bytes, length, q + 3)) {
    MarkerName name = slot_name(image, q);
    if (name.letter == 0) continue;
    const std::optional<Slot>& named_entry = entry_of(found, name);
    if (!named_entry || q > named_entry->offset + named_entry->capacity + 2) return false;
  }
  return true;
}

}  // namespace

void locate_slots(const ProgramImage& image, SlotTable& table) {
  table = SlotTable{};
  scan_tags(image.bytes, image.count, 0, [&](std::size_t q) {
    MarkerName name = slot_name(image, q);
    if (name.letter != 0) entry_of(table, name) = Slot{q - (name.capacity + 2), name.capacity};
    return false;  // every occurrence is looked at
  });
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

Error check_layout(const ProgramImage& image, const SlotTable& found) {
  // Since `found` was located only the bytes of its slots and markers have
  // changed. While a marker names its slot, no other occurrence of "tag"
  // that reads the marker's bytes can name a slot, so only occurrences that
  // reach into a slot can name anything new. Locating the slots again thus
  // gives `found` exactly when every marker still names its slot and none of
  // those occurrences names a slot that `found` lacks or lies behind its marker.
  bool kept =
      check_near(image, found, found.suicides) && check_near(image, found, found.motd_lines);
  for (const std::optional<Slot>& map : found.maps) kept = kept && check_near(image, found, map);
  for (const auto& row : found.motd)
    for (const std::optional<Slot>& line : row) kept = kept && check_near(image, found, line);
  return kept ? Error{} : kLayoutChanged;
}

void store_text(ProgramImage& image, const Slot& slot, const unsigned char* text,
                std::size_t length) {
  if (length > slot.capacity) length = slot.capacity;
  for (std::size_t i = 0; i < length; ++i) put_slot_byte(image, slot, i, text[i]);
  put_slot_byte(image, slot, length, 0);
}

std::size_t slot_length(const ProgramImage& image, const Slot& slot) {
  const unsigned char* text = image.bytes + slot.offset;
  const unsigned char* zero = find_either(text, slot.capacity, 0, 0);
  return zero != nullptr ? zero - text : slot.capacity;
}
