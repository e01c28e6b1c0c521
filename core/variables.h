// The 42 variables of userdefs.cfg and the slots of progs.dat they fill,
// described once: every part of the tool that needs a variable's name, its
// slot's marker, capacity or default reads this list.
#pragma once

#include <cstddef>

/// One variable: its name in userdefs.cfg, the marker that follows its slot
/// in progs.dat, how many characters the slot holds and what every run stores
/// in it before the settings.
struct Variable {
  char name[20];         ///< as userdefs.cfg writes it, e.g. "USER_MOTD2_5"
  char marker[7];        ///< a letter, "tag" and the slot's digits
  std::size_t capacity;  ///< characters, not counting the terminating zero
  char default_text[2];  ///< "" empties the slot by its first byte
};

inline constexpr std::size_t kSlotCount = 42;

/// In the order the tool lists them: the two single ones, the maps, then the
/// message rows row by row, variants 1 to 6 within a row. A SlotTable holds
/// the slots in this order.
inline constexpr Variable kVariables[kSlotCount] = {
    {"MAX_SUICIDES", "stag", 1, "3"},   {"NUM_USER_MOTD_LINES", "ntag", 1, "0"},
    {"USER_MAP0", "ltag0", 15, ""},     {"USER_MAP1", "ltag1", 15, ""},
    {"USER_MAP2", "ltag2", 15, ""},     {"USER_MAP3", "ltag3", 15, ""},
    {"USER_MAP4", "ltag4", 15, ""},     {"USER_MAP5", "ltag5", 15, ""},
    {"USER_MAP6", "ltag6", 15, ""},     {"USER_MAP7", "ltag7", 15, ""},
    {"USER_MAP8", "ltag8", 15, ""},     {"USER_MAP9", "ltag9", 15, ""},
    {"USER_MOTD1_1", "mtag11", 40, ""}, {"USER_MOTD1_2", "mtag12", 40, ""},
    {"USER_MOTD1_3", "mtag13", 40, ""}, {"USER_MOTD1_4", "mtag14", 40, ""},
    {"USER_MOTD1_5", "mtag15", 40, ""}, {"USER_MOTD1_6", "mtag16", 40, ""},
    {"USER_MOTD2_1", "mtag21", 40, ""}, {"USER_MOTD2_2", "mtag22", 40, ""},
    {"USER_MOTD2_3", "mtag23", 40, ""}, {"USER_MOTD2_4", "mtag24", 40, ""},
    {"USER_MOTD2_5", "mtag25", 40, ""}, {"USER_MOTD2_6", "mtag26", 40, ""},
    {"USER_MOTD3_1", "mtag31", 40, ""}, {"USER_MOTD3_2", "mtag32", 40, ""},
    {"USER_MOTD3_3", "mtag33", 40, ""}, {"USER_MOTD3_4", "mtag34", 40, ""},
    {"USER_MOTD3_5", "mtag35", 40, ""}, {"USER_MOTD3_6", "mtag36", 40, ""},
    {"USER_MOTD4_1", "mtag41", 40, ""}, {"USER_MOTD4_2", "mtag42", 40, ""},
    {"USER_MOTD4_3", "mtag43", 40, ""}, {"USER_MOTD4_4", "mtag44", 40, ""},
    {"USER_MOTD4_5", "mtag45", 40, ""}, {"USER_MOTD4_6", "mtag46", 40, ""},
    {"USER_MOTD5_1", "mtag51", 40, ""}, {"USER_MOTD5_2", "mtag52", 40, ""},
    {"USER_MOTD5_3", "mtag53", 40, ""}, {"USER_MOTD5_4", "mtag54", 40, ""},
    {"USER_MOTD5_5", "mtag55", 40, ""}, {"USER_MOTD5_6", "mtag56", 40, ""},
};

/// What a lookup gives when the text names no slot.
inline constexpr std::size_t kNoSlot = kSlotCount;

/// The index of the variable `name` in kVariables, kNoSlot for none.
constexpr std::size_t index_of(const char* name) {
  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {  // GCOVR_EXCL_BR_LINE: names found
    const char* known = kVariables[slot].name;
    std::size_t i = 0;
    while (known[i] != 0 && known[i] == name[i]) ++i;
    if (known[i] == name[i]) return slot;
  }
  // The tool asks only for names of the list; the names in a settings text
  // are looked up by variable_at, never here, so no run gets this far.
  return kNoSlot;  // GCOVR_EXCL_LINE
}

inline constexpr std::size_t kLineCountIndex = index_of("NUM_USER_MOTD_LINES");

inline constexpr int kMotdRows = 5;
inline constexpr int kMotdVariants = 6;

/// The index of USER_MOTD`row`_`variant`, row 1 to 5, variant 1 to 6: the
/// rows follow each other in the list, variants 1 to 6 within a row.
constexpr std::size_t motd_index(int row, int variant) {
  return index_of("USER_MOTD1_1") + (row - 1) * kMotdVariants + (variant - 1);
}
static_assert(motd_index(2, 5) == index_of("USER_MOTD2_5"));
static_assert(motd_index(kMotdRows, kMotdVariants) == index_of("USER_MOTD5_6"));

/// The row (1 to 5) of a message slot's variable, 0 for any other variable.
constexpr int motd_row(std::size_t slot) {
  return slot < motd_index(1, 1) ? 0
                                 : static_cast<int>((slot - motd_index(1, 1)) / kMotdVariants) + 1;
}
static_assert(motd_row(index_of("USER_MOTD3_6")) == 3 && motd_row(index_of("USER_MAP9")) == 0);

/// The most characters any slot holds.
inline constexpr std::size_t kLargestCapacity = 40;
static_assert([] {
  for (const Variable& variable : kVariables)
    if (variable.capacity > kLargestCapacity) return false;
  return true;
}());

/// The slot that the "tag" at `tag` names, by the marker letter right in front
/// of it and the digits behind it; kNoSlot when it names none. The two bytes
/// behind "tag" must be readable; a zero there, as behind the end of the image,
/// is no digit.
std::size_t slot_named_by(const unsigned char* tag);

/// Where the first marker text in the `length` characters of a value begins
/// (its letter), `length` when it holds none: a letter, "tag" and digits that
/// would name a slot, all inside the value. Stored in progs.dat, such a value
/// would move that slot on the next run.
std::size_t marker_in(const unsigned char* value, std::size_t length);

/// A variable name at the start of a text, matched by its fixed form alone,
/// whatever follows it.
struct VariableName {
  std::size_t slot;    ///< kNoSlot when the text begins no variable's name
  std::size_t length;  ///< of the name; with kNoSlot, of the stem the text begins
  const char* name;    ///< the variable's; with kNoSlot, one whose stem ("USER_MAP",
                       ///< "USER_MOTD") the text begins though its digits name no
                       ///< variable, or nullptr
};

/// The variable named at the start of `text`, which ends at its first zero
/// byte at the latest.
VariableName variable_at(const unsigned char* text);
