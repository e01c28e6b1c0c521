// Laying out the message rows for NUM_USER_MOTD_LINES "0" to "5".
#include "core/motd.h"

#include <cstddef>
#include <cstring>
#include <string_view>

namespace {

// HELP-SERVER with bit 7 set on each character, as the server shows it highlighted.
#define HELP_V1 "type \xC8\xC5\xCC\xD0\xAD\xD3\xC5\xD2\xD6\xC5\xD2 in console for help"

// The built-in help line of each variant, without its zero; each one's
// length is that of its text.
constexpr std::string_view kHelpLines[kMotdVariants] = {
    HELP_V1,
    "\x8E" HELP_V1 "\x8E",
    "\x0E"
    "type HELP-SERVER in console for help"
    "\x0E",
    "\x8E" HELP_V1 "\x8E",
    "\x0E" HELP_V1 "\x0E",
    "\x8E" HELP_V1 "\x8E",
};
#undef HELP_V1

// What a row receives: the text of another row of the same variant and a
// line feed, a lone line feed, or nothing at all.
constexpr int kLineFeed = 0;
constexpr int kEmpty = -1;

struct Move {
  int row;     // the row written
  int source;  // row whose text it receives, or kLineFeed, or kEmpty
};

// Per count, the moves of one variant in the order that reads every row
// before anything overwrites it, and the count stored afterwards.
struct Layout {
  Move moves[kMotdRows];
  unsigned char stored;
};
constexpr Layout kLayouts[] = {
    {{{4, 1}, {3, kLineFeed}, {5, kLineFeed}, {1, kEmpty}, {2, kEmpty}}, '3'},  // "0"
    {{{4, 1}, {3, kLineFeed}, {5, kLineFeed}, {1, kEmpty}, {2, kEmpty}}, '3'},  // "1"
    {{{3, 1}, {4, 2}, {2, kLineFeed}, {5, kLineFeed}, {1, kEmpty}}, '4'},       // "2"
    {{{4, 3}, {3, 2}, {2, 1}, {1, kLineFeed}, {5, kLineFeed}}, '5'},            // "3"
    {{{5, 4}, {4, 3}, {3, 2}, {2, 1}, {1, kEmpty}}, '4'},                       // "4"
    {{{5, 5}, {4, 4}, {3, 3}, {2, 2}, {1, 1}}, '5'},                            // "5"
};

const Slot& row_slot(const SlotTable& table, int row, int variant) {
  return table.slots[motd_index(row, variant)];
}

// Writes the `length` characters of the source row and a line feed into the
// target row: another row of the same variant, which lies apart from it, or
// the row itself.
void move_line(ProgramImage& image, const Slot& from, std::size_t length, const Slot& to) {
  store_text(image, to, image.bytes + from.offset, length);
  put_slot_byte(image, to, length, '\n');
  put_slot_byte(image, to, length + 1, 0);
}

}  // namespace

Error arrange_motd(ProgramImage& image, const SlotTable& table) {
  const Slot& count_slot = table.slots[kLineCountIndex];
  unsigned char n = slot_byte(image, count_slot, 0);
  if (n < '0' || n > '5') {
    Error error = make_error("Bad NUM_USER_MOTD_LINES");
    explain(error, "NUM_USER_MOTD_LINES is \"%s\"; it may be \"0\" to \"5\"",
            shown(image.bytes + count_slot.offset, slot_length(image, count_slot)).text);
    error.slot = kLineCountIndex;
    return error;
  }
  int lines = n - '0';

  // The lengths of the lines that move, rows 1 to n as they stand before any
  // move. A full 40-character line has no room for its line feed: refuse the
  // run before anything moves rather than write into the marker behind it.
  std::size_t lengths[kMotdRows][kMotdVariants] = {};
  for (int row = 1; row <= lines; ++row)
    for (int variant = 1; variant <= kMotdVariants; ++variant) {
      const Slot& slot = row_slot(table, row, variant);
      std::size_t& length = lengths[row - 1][variant - 1];
      length = slot_length(image, slot);
      if (length >= slot.capacity) {
        const std::size_t index = motd_index(row, variant);
        Error error =
            make_error("USER_MOTD%c_%c is longer than 39 characters", '0' + row, '0' + variant);
        explain(error,
                "%s holds %zu characters; a line that is shown holds at most %zu, for the line "
                "feed it gets",
                kVariables[index].name, length, slot.capacity - 1);
        error.slot = index;
        return error;
      }
    }

  if (lines == 0)
    for (int variant = 1; variant <= kMotdVariants; ++variant) {
      const std::string_view help = kHelpLines[variant - 1];
      store_text(image, row_slot(table, 1, variant),
                 reinterpret_cast<const unsigned char*>(help.data()), help.size());
      lengths[0][variant - 1] = help.size();
    }

  const Layout& layout = kLayouts[lines];
  const unsigned char line_feed[] = {'\n'};
  for (int variant = 1; variant <= kMotdVariants; ++variant)
    for (const Move& move : layout.moves) {
      const Slot& to = row_slot(table, move.row, variant);
      if (move.source == kEmpty)
        put_slot_byte(image, to, 0, 0);
      else if (move.source == kLineFeed)
        store_text(image, to, line_feed, 1);
      else
        move_line(image, row_slot(table, move.source, variant),
                  lengths[move.source - 1][variant - 1], to);
    }

  put_slot_byte(image, count_slot, 0, layout.stored);
  return {};
}

namespace {

// True when the rows of `variant` are what `layout` leaves, its lines noted in
// `lines`; for count "0" the line moved is the variant's help line.
bool fits(const ProgramImage& image, const SlotTable& table, int count, int variant,
          MotdLines& lines) {
  for (const Move& move : kLayouts[count].moves) {
    const std::size_t slot = motd_index(move.row, variant);
    const Slot& row = table.slots[slot];
    const std::size_t length = slot_length(image, row);
    const unsigned char* text = image.bytes + row.offset;
    if (move.source == kEmpty) {
      if (length != 0) return false;
      continue;
    }
    // A line feed ends the row, and it is its only one.
    if (length == 0 || text[length - 1] != '\n' || std::memchr(text, '\n', length - 1) != nullptr)
      return false;
    if (move.source == kLineFeed) {
      if (length != 1) return false;
      continue;
    }
    if (marker_in(text, length - 1) < length - 1) return false;
    const std::string_view help = kHelpLines[variant - 1];
    if (count == 0 &&
        (length - 1 != help.size() || std::memcmp(text, help.data(), help.size()) != 0))
      return false;
    lines.slots[move.source - 1][variant - 1] = slot;
  }
  return true;
}

}  // namespace

bool read_back_motd(const ProgramImage& image, const SlotTable& table, MotdLines& lines) {
  // The arrangement's own table read the other way: the counts whose layout
  // stores this count, the smallest first ("0" before "1", "2" before "4",
  // "3" before "5"), so that rows a smaller count leaves read as that count.
  const unsigned char stored = slot_byte(image, table.slots[kLineCountIndex], 0);
  for (int count = 0; count <= kMotdRows; ++count) {
    if (kLayouts[count].stored != stored) continue;
    bool all = true;
    for (int variant = 1; variant <= kMotdVariants && all; ++variant)
      all = fits(image, table, count, variant, lines);
    if (all) {
      lines.count = count;
      return true;
    }
  }
  return false;
}
