// Finding a slot by its variable name: an index of the one table, built from
// it at compile time. The names that differ only in their digits form a
// family, and the digits pick the member, so that a lookup costs the same for
// every slot.
#include "core/slot_table.h"

#include <cstring>

namespace {

constexpr bool is_digit(unsigned char byte) { return byte >= '0' && byte <= '9'; }

constexpr bool same_start(const char* a, const char* b, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

constexpr bool same_text(const char* a, const char* b) {
  while (*a != 0 && *a == *b) ++a, ++b;
  return *a == *b;
}

// The members of one column of the table that share a stem, the text in front
// of their first digit ("USER_MOTD", "mtag"); behind it each member has the
// same shape of digits and fixed bytes ("d_d" for USER_MOTD1_1), and the
// number its digits spell is the key that picks the member.
struct Family {
  char stem[24] = {};
  std::size_t stem_length = 0;
  char shape[4] = {};  // 'd' for a digit, any other byte stands for itself
  std::size_t shape_length = 0;
  signed char slot_by_key[100] = {};  // -1 where no member has that key
  int next = -1;                      // the next family whose stem begins with the same byte
};

// The variables form four families; room for a few more.
constexpr std::size_t kMaxFamilies = 8;

struct Index {
  Family families[kMaxFamilies];
  std::size_t count = 0;
  int first[256] = {};  // by the first byte of a stem: its first family, -1 for none
  bool sound = true;    // every family's members alike, and no stem the start of another
};

// The families of the column `name_of` of the table.
template <typename NameOf>
constexpr Index index_of(NameOf name_of) {
  Index index;
  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
    const char* name = name_of(kSlots[slot]);
    std::size_t stem = 0;
    while (name[stem] != 0 && !is_digit(name[stem])) ++stem;
    char shape[4] = {};
    std::size_t shape_length = 0, key = 0;
    for (std::size_t i = stem; name[i] != 0 && shape_length + 1 < sizeof shape; ++i) {
      shape[shape_length++] = is_digit(name[i]) ? 'd' : name[i];
      if (is_digit(name[i])) key = key * 10 + (name[i] - '0');
    }
    if (name[stem + shape_length] != 0 || stem == 0 || stem >= sizeof Family{}.stem || key >= 100) {
      index.sound = false;  // more than a family can hold
      continue;
    }
    Family* family = nullptr;
    for (std::size_t f = 0; f < index.count; ++f)
      if (index.families[f].stem_length == stem && same_start(index.families[f].stem, name, stem))
        family = &index.families[f];
    if (family == nullptr && index.count == kMaxFamilies) {
      index.sound = false;
      continue;
    }
    if (family == nullptr) {
      family = &index.families[index.count++];
      for (std::size_t i = 0; i < stem; ++i) family->stem[i] = name[i];
      family->stem_length = stem;
      for (std::size_t i = 0; i < sizeof shape; ++i) family->shape[i] = shape[i];
      family->shape_length = shape_length;
      for (signed char& none : family->slot_by_key) none = -1;
    }
    if (!same_text(family->shape, shape) || family->slot_by_key[key] != -1)
      index.sound = false;
    else
      family->slot_by_key[key] = static_cast<signed char>(slot);
  }
  for (int& none : index.first) none = -1;
  for (std::size_t f = index.count; f-- > 0;) {
    Family& family = index.families[f];
    int& first = index.first[static_cast<unsigned char>(family.stem[0])];
    family.next = first;
    first = static_cast<int>(f);
  }
  // A name is matched by its stem first, so no stem may begin another.
  for (std::size_t a = 0; a < index.count; ++a)
    for (std::size_t b = 0; b < index.count; ++b) {
      const Family &one = index.families[a], &other = index.families[b];
      if (a != b && one.stem_length <= other.stem_length &&
          same_start(one.stem, other.stem, one.stem_length))
        index.sound = false;
    }
  return index;
}

constexpr Index kByVariable = index_of([](const SlotInfo& slot) { return slot.variable; });
static_assert(kByVariable.sound);

// The member of `index` that the `available` bytes at `text` begin with, and
// the family whose stem they begin with.
struct Found {
  std::size_t slot = kNoSlot;
  std::size_t length = 0;
  const Family* family = nullptr;
};

inline Found find(const Index& index, const unsigned char* text, std::size_t available) {
  if (available == 0) return {};
  for (int f = index.first[text[0]]; f >= 0; f = index.families[f].next) {
    const Family& family = index.families[f];
    if (available < family.stem_length || std::memcmp(text, family.stem, family.stem_length) != 0)
      continue;
    Found found;
    found.family = &family;
    if (available < family.stem_length + family.shape_length) return found;
    std::size_t key = 0;
    for (std::size_t k = 0; k < family.shape_length; ++k) {
      unsigned char byte = text[family.stem_length + k];
      if (family.shape[k] == 'd' && !is_digit(byte)) return found;
      if (family.shape[k] == 'd') key = key * 10 + (byte - '0');
      if (family.shape[k] != 'd' && byte != static_cast<unsigned char>(family.shape[k]))
        return found;
    }
    if (family.slot_by_key[key] >= 0) {
      found.slot = static_cast<std::size_t>(family.slot_by_key[key]);
      found.length = family.stem_length + family.shape_length;
    }
    return found;
  }
  return {};
}

// The positions that the rest of the tool computes agree with the table.
static_assert(same_text(kSlots[kSuicides].variable, "MAX_SUICIDES"));
static_assert(same_text(kSlots[kLineCount].variable, "NUM_USER_MOTD_LINES"));
static_assert(same_text(kSlots[map_slot(0)].variable, "USER_MAP0"));
static_assert(same_text(kSlots[map_slot(9)].variable, "USER_MAP9"));
static_assert(same_text(kSlots[motd_slot(1, 1)].variable, "USER_MOTD1_1"));
static_assert(same_text(kSlots[motd_slot(2, 5)].variable, "USER_MOTD2_5"));
static_assert(same_text(kSlots[motd_slot(kMotdRows, kMotdVariants)].variable, "USER_MOTD5_6"));
static_assert(motd_slot(kMotdRows, kMotdVariants) + 1 == kSlotCount);

}  // namespace

VariableName variable_at(const unsigned char* text, std::size_t available) {
  Found found = find(kByVariable, text, available);
  const char* stem =
      found.slot == kNoSlot && found.family != nullptr ? found.family->stem : nullptr;
  return {found.slot, found.length, stem};
}
