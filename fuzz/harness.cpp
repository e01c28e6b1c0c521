// The in-memory run and its invariants. On success: every byte outside the 42
// slots unchanged, every marker in place, the rows laid out with a stored count
// of "3", "4" or "5", and a second run over the result giving the same bytes.
// On failure: a message of the tool's shape, the right one for a file with a
// missing slot or with slots that overlap, and no byte outside the slots
// changed. Over slots that lie apart, the check of the settings alone gives
// what the run gives, and the settings read back from the result
// (varnel-slots --settings) change no slot.
#include "harness.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "core/check.h"
#include "core/fill.h"
#include "core/image.h"
#include "core/settings_back.h"
#include "image_compare.h"
#include "progs_builder.h"

namespace {

// Fixed in size and outside the frames of the runs, like the tool's own state.
ProgramImage loaded;     // progs.dat as read; never written
ProgramImage first;      // the run over the input
ProgramImage second;     // the run over the first run's result
CheckImage alone;        // the check's own image, for the settings checked alone
Warnings warnings;       // and its warnings
ProgramImage read_back;  // the first run's result after a run of its settings read back
SettingsBack written;    // those settings
SettingsText settings;
SlotTable table;
Error failure;  // of the run that failed

constexpr std::string_view kLayoutMessage = "Values would change the slot markers of progs.dat\n";

// Slots by their place in the documented list, which is the order of a table.
const std::size_t kCount = slot_of("NUM_USER_MOTD_LINES");
struct Rows {
  std::size_t slot[5][6];
};
const Rows kRows = [] {
  Rows rows{};
  for (int r = 1; r <= 5; ++r)
    for (int v = 1; v <= 6; ++v) rows.slot[r - 1][v - 1] = slot_of(motd_variable(r, v));
  return rows;
}();
std::size_t row_slot(int row, int variant) { return kRows.slot[row - 1][variant - 1]; }

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// The steps of a run between loading progs.dat and writing it back, over the
// input's userdefs.cfg loaded as the tool loads the file; false when it
// failed, with its message in `failure`.
bool run(ProgramImage& image, const std::uint8_t* text, std::size_t size) {
  locate_slots(image, table);
  failure = check_slots(table, kProgramFile);
  if (failure) return false;
  load_settings(settings, text, size);
  failure = fill_slots(settings, table, image);
  return !failure;
}

bool present(const Slot& slot) { return slot.offset != kAbsent; }

// The characters a slot holds, as the documents give them: the located table
// is what is checked here, so only its offsets are taken from it.
std::size_t holds(std::size_t slot) { return kDocumentedSlots[slot].holds; }

// The slot's marker, as it stands right behind it.
bool marker_in_place(const ProgramImage& image, std::size_t slot, const Slot& where) {
  const char* marker = kDocumentedSlots[slot].marker;
  std::size_t at = where.offset + holds(slot) + 1, length = std::strlen(marker);
  return at + length <= image.count && std::memcmp(image.bytes + at, marker, length) == 0;
}

// True when no two slots, each with its marker, share a byte: only then may
// a run fill them, for a write into one slot would land in another.
bool slots_disjoint(const SlotTable& found) {
  std::array<std::pair<std::size_t, std::size_t>, kSlotCount> spans;
  std::size_t n = 0;
  for (std::size_t i = 0; i < kSlotCount; ++i) {
    const Slot& slot = found.slots[i];
    std::size_t marker = std::strlen(kDocumentedSlots[i].marker);
    if (present(slot)) spans[n++] = {slot.offset, slot.offset + holds(i) + marker};
  }
  std::sort(spans.begin(), spans.begin() + n);
  for (std::size_t i = 1; i < n; ++i)
    if (spans[i].first <= spans[i - 1].second) return false;
  return true;
}

// Rows 6 - count to 5 of every variant end in a line feed, the rows above are empty.
void check_rows(const ProgramImage& image, const SlotTable& found) {
  int used = image.bytes[found.slots[kCount].offset] - '0';
  for (int r = 1; r <= 5; ++r)
    for (int v = 1; v <= 6; ++v) {
      const std::size_t row = row_slot(r, v);
      const std::string text = text_at(image.bytes, found.slots[row].offset, holds(row));
      bool in_use = r > 5 - used;
      if (in_use && (text.empty() || text.back() != '\n'))
        broken("a row in use does not end in a line feed");
      if (!in_use && !text.empty()) broken("a row above the used rows is not empty");
    }
}

// The first of rows 1 to n, in slot-table order, whose line has no room for
// its line feed; "" when there is none.
std::string_view first_full_line(const ProgramImage& image, const SlotTable& found) {
  int lines = image.bytes[found.slots[kCount].offset] - '0';
  for (int r = 1; r <= lines; ++r)
    for (int v = 1; v <= 6; ++v) {
      const std::size_t line = row_slot(r, v);
      if (text_at(image.bytes, found.slots[line].offset, holds(line)).size() >= holds(line))
        return kDocumentedSlots[line].variable;
    }
  return "";
}

// The line a message names (" at line N\n" at its end), 0 when it names none.
long line_of(std::string_view text) {
  std::size_t at = text.rfind(" at line ");
  if (at == std::string_view::npos || text.back() != '\n') return 0;
  long line = 0;
  for (char c : text.substr(at + 9, text.size() - at - 10)) {
    if (c < '0' || c > '9' || line > 100000000) broken("a line number that is no number");
    line = line * 10 + (c - '0');
  }
  if (line < 1) broken("a line number below 1");
  return line;
}

// `image` is the image as the failing step left it.
void check_failure(const SlotTable& found, const ProgramImage& image) {
  std::string_view text(failure.text);
  static const Error kMissingSlot = missing_slot_error();
  const std::string_view missing_slot = kMissingSlot.text;
  if ((text == missing_slot) == slots_complete(found))
    broken("the version message does not match the completeness of the slots");
  const bool overlap_named =
      text.starts_with("The slots of ") && text.ends_with(" overlap in progs.dat\n");
  if (slots_complete(found) && overlap_named == slots_disjoint(found))
    broken("the overlap message does not match the slots");
  if (text != missing_slot && (text.size() < 2 || text.back() != '\n'))
    broken("a message without its line feed");

  // The checks after the parse refuse exactly what they are there to refuse.
  if (text == "Bad NUM_USER_MOTD_LINES\n") {
    unsigned char count = image.bytes[found.slots[kCount].offset];
    if (count >= '0' && count <= '5') broken("a line count of 0 to 5 refused");
  } else if (text.ends_with(" is longer than 39 characters\n")) {
    if (text.substr(0, text.find(' ')) != first_full_line(image, found))
      broken("another message line refused than the first without room for its line feed");
  } else if (text == kLayoutMessage) {
    SlotTable again;
    locate_slots(image, again);
    if (again == found) broken("a layout refused whose slots are all found again");
  }

  const unsigned char* end = settings.bytes + kLoadBound;
  long newlines = std::count(static_cast<const unsigned char*>(settings.bytes), end, '\n');
  if (line_of(text) > newlines + 1) broken("a line number past the end of the text");
}

}  // namespace

void load_program(const std::uint8_t* bytes, std::size_t size) {
  std::memset(loaded.bytes, 0, sizeof loaded.bytes);
  loaded.count = std::min(size, kLoadBound);
  if (loaded.count > 0) std::memcpy(loaded.bytes, bytes, loaded.count);
}

void run_and_check(const std::uint8_t* text, std::size_t size) {
  SlotTable found;
  locate_slots(loaded, found);
  bool complete = slots_complete(found);

  first = loaded;
  bool completed = run(first, text, size);
  if (!completed) check_failure(found, first);
  if (completed && !complete) broken("a run completed on a file with a missing slot");

  // Only slot bytes may change, and only in a file whose slots are all there:
  // outside them the result must be the image as loaded.
  if (first.count != loaded.count) broken("the byte count changed");
  SlotOffsets may_change;
  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
    const Slot& where = found.slots[slot];
    may_change[slot] = complete ? where.offset : kKeptSlot;
    if (present(where) && !marker_in_place(loaded, slot, where))
      broken("a located slot without its marker behind it");
  }
  if (first_change_outside_slots(first.bytes, loaded.bytes, may_change) != kNoChange)
    broken("a byte outside the slots changed");

  // Over slots that lie apart, a run fails on the settings exactly where the
  // check of the settings alone fails, with the same message; only the layout
  // check needs the bytes of progs.dat.
  const bool apart = complete && slots_disjoint(found);
  if (apart) {
    Error checked = check_settings(settings, alone, warnings);
    std::string_view expected = failure.text == kLayoutMessage ? "" : failure.text;
    if (checked.text != expected) broken("the check of the settings alone disagrees with the run");
  }
  if (!completed) return;
  if (!apart) broken("a run completed on a file whose slots overlap");

  SlotTable again;
  locate_slots(first, again);
  if (!(again == found)) broken("the slots located on the result differ");
  for (std::size_t slot = 0; slot < kSlotCount; ++slot)
    if (!marker_in_place(first, slot, found.slots[slot])) broken("a marker was overwritten");
  unsigned char stored = first.bytes[found.slots[kCount].offset];
  if (stored < '3' || stored > '5') broken("the line-count slot holds no count of 3 to 5");
  check_rows(first, found);

  // Every write of a run ends in a zero inside its slot, the count stored last
  // aside, so a run reads only bytes it wrote itself: a second run repeats the
  // first one's writes and must give the same bytes.
  second = first;
  if (!run(second, text, size)) broken("a second run over the result failed");
  if (std::memcmp(second.bytes, first.bytes, sizeof first.bytes) != 0)
    broken("a second run over the result gave other bytes");

  // The settings read back from the result (varnel-slots --settings), run over
  // it, change no slot's value; a completed run's file always reads back.
  if (write_settings(first, found, kProgramFile, written))
    broken("a completed run's file does not read back");
  read_back = first;
  load_settings(settings, reinterpret_cast<const unsigned char*>(written.text), written.length);
  if (fill_slots(settings, found, read_back)) broken("the settings read back fail on their file");
  for (std::size_t slot = 0; slot < kSlotCount; ++slot)
    if (text_at(read_back.bytes, found.slots[slot].offset, holds(slot)) !=
        text_at(first.bytes, found.slots[slot].offset, holds(slot)))
      broken("the settings read back change a slot's value");
}
