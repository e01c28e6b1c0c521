// The 42 text slots of progs.dat, described once: every part of the tool that
// needs to know a slot's name, marker, capacity or default reads this table.
#pragma once

#include <cstddef>

/// One text slot: the userdefs.cfg variable that fills it, the marker that
/// names it in progs.dat, how many characters it holds and what every run
/// stores in it before the settings.
struct SlotInfo {
  char variable[20];     ///< as userdefs.cfg names it, e.g. "USER_MOTD2_5"
  char marker[7];        ///< right behind the slot: a letter, "tag", digits
  std::size_t capacity;  ///< characters, not counting the terminating zero
  char preset[2];        ///< the default; "" empties the slot by its first byte
};

inline constexpr std::size_t kSlotCount = 42;

/// The slots in the order the tool lists them: the two single ones, the maps,
/// then the message rows row by row, variants 1 to 6 within a row.
inline constexpr SlotInfo kSlots[kSlotCount] = {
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

inline constexpr std::size_t kSuicides = 0;   ///< MAX_SUICIDES
inline constexpr std::size_t kLineCount = 1;  ///< NUM_USER_MOTD_LINES, the line-count slot
inline constexpr int kMapCount = 10;
inline constexpr int kMotdRows = 5;
inline constexpr int kMotdVariants = 6;

/// The slot of USER_MAP`map`, 0 to 9.
constexpr std::size_t map_slot(int map) { return 2 + map; }

/// The slot of USER_MOTD`row`_`variant`, row 1 to 5, variant 1 to 6.
constexpr std::size_t motd_slot(int row, int variant) {
  return 2 + kMapCount + (row - 1) * kMotdVariants + (variant - 1);
}

/// The most characters any slot holds.
inline constexpr std::size_t kLargestCapacity = [] {
  std::size_t largest = 0;
  for (const SlotInfo& slot : kSlots)
    if (slot.capacity > largest) largest = slot.capacity;
  return largest;
}();

/// What a lookup gives when the text names no slot.
inline constexpr std::size_t kNoSlot = kSlotCount;

/// The markers of the table, built from it at compile time: every marker is
/// its letter, "tag" and up to two digits, and the letter and the bytes in
/// the two places behind "tag" pick the slot.
struct MarkerIndex {
  /// A digit's value, or kNone for any other byte or none at all.
  static constexpr int kNone = 10;
  /// By marker letter: the slot for each pair of places behind "tag";
  /// -1 where no marker of that letter is there.
  struct Letter {
    signed char slot[kNone + 1][kNone + 1] = {};
  };
  static constexpr std::size_t kMaxLetters = 8;  ///< four letters name slots today
  signed char letter[256] = {};  ///< into `letters`; -1 for a byte that begins no marker
  Letter letters[kMaxLetters];
  std::size_t count = 0;
  bool sound = true;  ///< every marker of that form, one count of digits per letter
};

constexpr MarkerIndex marker_index() {
  MarkerIndex index;
  for (signed char& none : index.letter) none = -1;
  int digits_of[256] = {};
  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
    const char* marker = kSlots[slot].marker;
    int digits = 0, first = 0, second = 0;
    while (marker[4 + digits] >= '0' && marker[4 + digits] <= '9') ++digits;
    bool tag = marker[1] == 't' && marker[2] == 'a' && marker[3] == 'g';
    if (!tag || marker[4 + digits] != 0 || digits > 2) {
      index.sound = false;
      continue;
    }
    if (digits > 0) first = marker[4] - '0';
    if (digits > 1) second = marker[5] - '0';
    unsigned char byte = static_cast<unsigned char>(marker[0]);
    signed char& letter = index.letter[byte];
    if (letter < 0 && index.count == MarkerIndex::kMaxLetters) {
      index.sound = false;
      continue;
    }
    if (letter < 0) {
      letter = static_cast<signed char>(index.count++);
      digits_of[byte] = digits;
      for (auto& places : index.letters[letter].slot)
        for (signed char& none : places) none = -1;
    }
    if (digits_of[byte] != digits) index.sound = false;
    // A place that the letter does not read takes any byte.
    for (int a = 0; a <= MarkerIndex::kNone; ++a)
      for (int b = 0; b <= MarkerIndex::kNone; ++b)
        if ((digits < 1 || a == first) && (digits < 2 || b == second)) {
          signed char& entry = index.letters[letter].slot[a][b];
          if (entry != -1) index.sound = false;
          entry = static_cast<signed char>(slot);
        }
  }
  return index;
}

inline constexpr MarkerIndex kMarkerIndex = marker_index();
static_assert(kMarkerIndex.sound, "a marker of the slot table is no letter, \"tag\" and digits");

/// The slot that the "tag" at `tag` names, by the marker letter right in
/// front of it and the digits in the two places behind it; kNoSlot when it
/// names none. Both places are read: a zero there, as behind the end of the
/// image or of a value, is no digit.
inline std::size_t slot_named_by(const unsigned char* tag) {
  signed char letter = kMarkerIndex.letter[tag[-1]];
  if (letter < 0) return kNoSlot;
  auto place = [](unsigned char byte) {
    return byte >= '0' && byte <= '9' ? byte - '0' : MarkerIndex::kNone;
  };
  signed char slot = kMarkerIndex.letters[letter].slot[place(tag[3])][place(tag[4])];
  return slot < 0 ? kNoSlot : static_cast<std::size_t>(slot);
}

/// A variable name at the start of a text, matched by its fixed form alone,
/// whatever follows it.
struct VariableName {
  std::size_t slot;    ///< kNoSlot when the text begins no variable's name
  std::size_t length;  ///< of the name
  const char* stem;    ///< with kNoSlot: "USER_MAP" or "USER_MOTD" when the text
                       ///< begins one but its digits name no slot, else nullptr
};

/// The variable named at the start of the `available` bytes at `text`.
VariableName variable_at(const unsigned char* text, std::size_t available);
