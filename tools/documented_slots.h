// The 42 slots as README.md, the manual page and the sample userdefs.cfg
// document them, written out by hand: the variable, the marker that follows
// its slot, the most characters it holds and its default. The image builder
// lays its markers by this list and the tests take their expectations from
// it, never from the tool's own table, so that the two can disagree.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>

struct DocumentedSlot {
  const char* variable;
  const char* marker;
  std::size_t holds;  // characters, not counting the zero behind them
  const char* default_value;
};

/// In the order varnel-slots lists them.
inline constexpr DocumentedSlot kDocumentedSlots[] = {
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

inline constexpr std::size_t kSlotsDocumented = std::size(kDocumentedSlots);

/// The index of `variable` in the list; throws std::invalid_argument for a
/// name it does not hold.
std::size_t slot_of(const std::string& variable);

/// "USER_MOTD<row>_<variant>" and "USER_MAP<map>".
std::string motd_variable(int row, int variant);
std::string map_variable(int map);

/// The row (1 to 5) and variant (1 to 6) of a message slot, the map (0 to
/// 9) of a map slot; 0, 0 and -1 for any other slot.
int row_of(std::size_t slot);
int variant_of(std::size_t slot);
int map_of(std::size_t slot);
