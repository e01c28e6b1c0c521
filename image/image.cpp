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

bool is_marker_letter(unsigned char byte) {
  return byte == 's' || byte == 'n' || byte == 'l' || byte == 'm';
}

// Calls `visit(q)` in increasing order for every q >= start (at least 1) with
// a marker letter at q - 1 and "tag" at q..q+2, all inside `length` bytes,
// until a call returns true; gives that q, or `length` when none does. Every
// "tag" that can name a slot is visited; no "tag" can begin inside another.
template <typename Visit>
inline std::size_t scan_markers(const unsigned char* bytes, std::size_t length, std::size_t start,
                                Visit visit) {
  if (length < 3) return length;
  const std::size_t end = length - 2;  // every "tag" begins before it
  std::size_t p = start > 0 ? start : 1;
#if defined(__SSE2__)
  // Sixteen places at a time, every load inside the `length` bytes: a block
  // without a 't' costs one comparison, and only its "tag"s behind a marker
  // letter are visited. Over the 16 KB of the benchmark's images the plain
  // loop below costs 110 to 120 thousand instructions more per run; visiting
  // every "tag" would cost 25 thousand more on the image crowded with them.
  const __m128i t = _mm_set1_epi8('t'), a = _mm_set1_epi8('a'), g = _mm_set1_epi8('g');
  const __m128i s = _mm_set1_epi8('s'), n = _mm_set1_epi8('n'), l = _mm_set1_epi8('l'),
                m = _mm_set1_epi8('m');
  auto load = [bytes](std::size_t at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
  };
  // The places of the block at `at` that hold a marker letter and "tag".
  auto markers = [&](std::size_t at) {
    __m128i letter = load(at - 1);
    __m128i is_marker = _mm_and_si128(
        _mm_and_si128(_mm_cmpeq_epi8(load(at), t), _mm_and_si128(_mm_cmpeq_epi8(load(at + 1), a),
                                                                 _mm_cmpeq_epi8(load(at + 2), g))),
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(letter, s), _mm_cmpeq_epi8(letter, n)),
                     _mm_or_si128(_mm_cmpeq_epi8(letter, l), _mm_cmpeq_epi8(letter, m))));
    return static_cast<unsigned>(_mm_movemask_epi8(is_marker));
  };
  for (; p + 16 <= end; p += 16) {
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(load(p), t)) == 0) continue;
    for (unsigned mask = markers(p); mask != 0; mask &= mask - 1)
      if (visit(p + __builtin_ctz(mask))) return p + __builtin_ctz(mask);
  }
#endif
  for (; p < end; ++p)
    if (bytes[p] == 't' && bytes[p + 1] == 'a' && bytes[p + 2] == 'g' &&
        is_marker_letter(bytes[p - 1]) && visit(p))
      return p;
  return length;
}

// The smallest q >= start with a marker letter and "tag" at q - 1..q+2 inside
// `length` bytes, or `length` when there is none.
inline std::size_t next_marker(const unsigned char* bytes, std::size_t length, std::size_t start) {
  return scan_markers(bytes, length, start, [](std::size_t) { return true; });
}

// The one rule of what "tag" at q (at least 1) names, its letter and digits
// read inside `length` bytes: calls `named(entry, capacity)` with the entry
// of `table` that it names and gives true, or gives false when it names none.
template <typename Table, typename Named>
bool name_entry(Table& table, const unsigned char* bytes, std::size_t length, std::size_t q,
                Named named) {
  unsigned char letter = bytes[q - 1];
  if (letter == 'm') {
    if (q + 4 >= length || !is_digit_in(bytes[q + 3], '1', '5') ||
        !is_digit_in(bytes[q + 4], '1', '6'))
      return false;
    named(table.motd[bytes[q + 3] - '1'][bytes[q + 4] - '1'], kMotdCapacity);
  } else if (letter == 'l') {
    if (q + 3 >= length || !is_digit_in(bytes[q + 3], '0', '9')) return false;
    named(table.maps[bytes[q + 3] - '0'], kMapCapacity);
  } else if (letter == 's') {
    named(table.suicides, kSingleCapacity);
  } else if (letter == 'n') {
    named(table.motd_lines, kSingleCapacity);
  } else {
    return false;
  }
  return true;
}

constexpr Error kLayoutChanged{"Values would change the slot markers of progs.dat\n"};

// False unless the marker of `entry` still names it and no occurrence of
// "tag" whose naming bytes reach into the slot names a slot that `found`
// lacks or lies behind that slot's marker.
bool check_near(const ProgramImage& image, const SlotTable& found,
                const std::optional<Slot>& entry) {
  if (!entry) return true;
  const unsigned char* bytes = image.bytes;
  const std::size_t count = image.count;
  std::size_t marker = entry->offset + entry->capacity + 2;  // its "tag"
  bool kept = false;
  if (marker + 3 <= count && bytes[marker] == 't' && bytes[marker + 1] == 'a' &&
      bytes[marker + 2] == 'g')
    name_entry(found, bytes, count, marker,
               [&](const std::optional<Slot>& named, std::size_t) { kept = &named == &entry; });
  if (!kept) return false;
  // What "tag" at q names rests on the bytes q - 1 to q + 4.
  std::size_t first = entry->offset < 4 ? 0 : entry->offset - 4;
  std::size_t last = entry->offset + entry->capacity + 1;
  std::size_t length = last + 3 < count ? last + 3 : count;
  for (std::size_t q = next_marker(bytes, length, first); q < length;
       q = next_marker(bytes, length, q + 3)) {
    name_entry(found, bytes, count, q, [&](const std::optional<Slot>& named, std::size_t capacity) {
      // A slot that would begin before the image is named by nothing.
      if (q >= capacity + 2 && (!named || q > named->offset + named->capacity + 2)) kept = false;
    });
    if (!kept) return false;
  }
  return true;
}

}  // namespace

unsigned char marker_letter(const unsigned char* bytes, std::size_t length, std::size_t q) {
  static const SlotTable shape;  // only which entry is named matters here
  auto ignore = [](const std::optional<Slot>&, std::size_t) {};
  return name_entry(shape, bytes, length, q, ignore) ? bytes[q - 1] : 0;
}

void locate_slots(const ProgramImage& image, SlotTable& table) {
  table = SlotTable{};
  scan_markers(image.bytes, image.count, 1, [&](std::size_t q) {
    name_entry(table, image.bytes, image.count, q,
               [q](std::optional<Slot>& entry, std::size_t capacity) {
                 // A slot that would begin before the image is named by nothing.
                 if (q >= capacity + 2) entry = Slot{q - (capacity + 2), capacity};
               });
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
  // those occurrences names a slot that `found` lacks or lies behind its
  // marker. Locating them anew would cost 64 thousand instructions more on
  // the benchmark's image crowded with "tag", and 5 thousand on the others.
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
  std::size_t length = 0;
  while (length < slot.capacity && text[length] != 0) ++length;
  return length;
}
