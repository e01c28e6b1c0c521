// Finding a slot by its marker or by its variable name. Both lookups are
// indexes of the one table, built from it at compile time: the names (or the
// markers) that differ only in their digits form a family, and the digits
// pick the member, so that a lookup costs the same for every slot.
#include "core/slot_table.h"

namespace {

constexpr bool is_digit(unsigned char byte) { return byte >= '0' && byte <= '9'; }

constexpr bool same_text(const char* a, const char* b) {
  while (*a != 0 && *a == *b) ++a, ++b;
  return *a == *b;
}

// The members of one column of the table that share a stem, the text in front
// of their first digit ("USER_MOTD", "mtag"); behind it, each member has the
// same shape of digits and fixed bytes ("d_d" for USER_MOTD1_1), and the
// number its digits spell is the key that picks the member.
struct Family {
  char stem[24] = {};
  std::size_t stem_length = 0;
  char shape[4] = {};  // 'd' for a digit, any other byte stands for itself
  std::size_t shape_length = 0;
  signed char slot_by_key[100] = {};  // -1 where no member has that key
};

struct Index {
  Family families[kSlotCount];
  std::size_t count = 0;
  bool sound = true;  // every family's members alike, and no stem a prefix of another
};

// The families of the column `name_of` (the variables or the markers).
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
    if (name[stem + shape_length] != 0) index.sound = false;  // more than the shape holds
    Family* family = nullptr;
    for (std::size_t f = 0; f < index.count; ++f) {
      Family& known = index.families[f];
      bool same_stem = known.stem_length == stem;
      for (std::size_t i = 0; same_stem && i < stem; ++i) same_stem = known.stem[i] == name[i];
      if (same_stem) family = &known;
    }
    if (family == nullptr) {
      family = &index.families[index.count++];
      for (std::size_t i = 0; i < stem && i + 1 < sizeof family->stem; ++i)
        family->stem[i] = name[i];
      family->stem_length = stem;
      for (std::size_t i = 0; i < 4; ++i) family->shape[i] = shape[i];
      family->shape_length = shape_length;
      for (signed char& none : family->slot_by_key) none = -1;
    }
    if (stem + 1 >= sizeof family->stem || !same_text(family->shape, shape) || key >= 100 ||
        family->slot_by_key[key] != -1)
      index.sound = false;
    else
      family->slot_by_key[key] = static_cast<signed char>(slot);
  }
  // A name is matched by its stem first, so no stem may begin another.
  for (std::size_t a = 0; a < index.count; ++a)
    for (std::size_t b = 0; b < index.count; ++b) {
      const Family &first = index.families[a], &second = index.families[b];
      bool begins = a != b && first.stem_length <= second.stem_length;
      for (std::size_t i = 0; begins && i < first.stem_length; ++i)
        begins = first.stem[i] == second.stem[i];
      if (begins) index.sound = false;
    }
  return index;
}

constexpr Index kByMarker = index_of([](const SlotInfo& slot) { return slot.marker; });
constexpr Index kByVariable = index_of([](const SlotInfo& slot) { return slot.variable; });
static_assert(kByMarker.sound && kByVariable.sound);

// The member of `index` that the `available` bytes at `text` begin with, and
// the family whose stem they begin with.
struct Found {
  std::size_t slot = kNoSlot;
  std::size_t length = 0;
  const Family* family = nullptr;
};

Found find(const Index& index, const unsigned char* text, std::size_t available) {
  for (std::size_t f = 0; f < index.count; ++f) {
    const Family& family = index.families[f];
    if (available < family.stem_length) continue;
    std::size_t i = 0;
    while (i < family.stem_length && text[i] == static_cast<unsigned char>(family.stem[i])) ++i;
    if (i < family.stem_length) continue;
    Found found;
    found.family = &family;
    if (available < family.stem_length + family.shape_length) return found;
    std::size_t key = 0;
    for (std::size_t k = 0; k < family.shape_length; ++k) {
      unsigned char byte = text[family.stem_length + k];
      if (family.shape[k] != 'd' && byte != static_cast<unsigned char>(family.shape[k]))
        return found;
      if (family.shape[k] == 'd' && !is_digit(byte)) return found;
      if (family.shape[k] == 'd') key = key * 10 + (byte - '0');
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

std::size_t slot_of_marker(const unsigned char* marker, std::size_t available) {
  return find(kByMarker, marker, available).slot;
}

VariableName variable_at(const unsigned char* text, std::size_t available) {
  Found found = find(kByVariable, text, available);
  const char* stem =
      found.slot == kNoSlot && found.family != nullptr ? found.family->stem : nullptr;
  return {found.slot, found.length, stem};
}
