// The in-memory run and its invariants. On success: every byte outside the 42
// slots unchanged, every marker in place, the rows laid out with a stored count
// of "3", "4" or "5", and a second run over the result giving the same bytes.
// On failure: one of the tool's messages, the right one for a file with a
// missing slot, and no byte outside the slots changed.
#include "harness.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "driver/run.h"
#include "error_text.h"
#include "image/image.h"
#include "tool_messages.h"

namespace {

// Fixed in size and outside the frames of the runs, like the tool's own state.
ProgramImage loaded;   // progs.dat as read; never written
ProgramImage first;    // the run over the input
ProgramImage second;   // the run over the first run's result
ProgramImage outside;  // the first run's result with the slots' bytes as loaded
SettingsText settings;
SlotTable table;
const std::uint8_t* pending_text;  // userdefs.cfg of the current input
std::size_t pending_size;
std::string message;  // of the run that failed

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// Loads the input's userdefs.cfg the way the tool loads the file.
void load_settings(SettingsText& text) {
  std::memset(text.bytes, 0, sizeof text.bytes);
  std::size_t count = pending_size < kLoadBound ? pending_size : kLoadBound;
  if (count > 0) std::memcpy(text.bytes, pending_text, count);
  terminate_settings(text, count);
}

// The tool's run between loading progs.dat and writing it back; false when it
// failed, with its message in `message`.
bool run(ProgramImage& image, const std::uint8_t* text, std::size_t size) {
  pending_text = text;
  pending_size = size;
  std::optional<std::string> failure =
      message_of(run_in_memory(image, table, settings, load_settings));
  message = failure.value_or("");
  return !failure;
}

// Calls `visit(slot, letter, index, variant)` for every present entry of `found`.
template <typename Visit>
void for_each_slot(const SlotTable& found, Visit visit) {
  if (found.suicides) visit(*found.suicides, 's', 0, 0);
  if (found.motd_lines) visit(*found.motd_lines, 'n', 0, 0);
  for (int d = 0; d < static_cast<int>(kMapCount); ++d)
    if (found.maps[d]) visit(*found.maps[d], 'l', d, 0);
  for (int r = 1; r <= kMotdRows; ++r)
    for (int v = 1; v <= kMotdVariants; ++v)
      if (found.motd[r - 1][v - 1]) visit(*found.motd[r - 1][v - 1], 'm', r, v);
}

// The marker that names the slot, as it stands right behind it.
bool marker_in_place(const ProgramImage& image, const Slot& slot, unsigned char letter, int index,
                     int variant) {
  char marker[8] = {static_cast<char>(letter), 't', 'a', 'g', 0, 0, 0, 0};
  std::size_t length = 4;
  if (letter == 'l') marker[length++] = static_cast<char>('0' + index);
  if (letter == 'm') {
    marker[length++] = static_cast<char>('0' + index);
    marker[length++] = static_cast<char>('0' + variant);
  }
  std::size_t at = slot.offset + slot.capacity + 1;
  return at + length <= image.count && std::memcmp(image.bytes + at, marker, length) == 0;
}

// True when no two slots share a byte. In a file whose own markers make slots
// overlap, a later write into one slot lands in the text of another, so the
// rows are laid out as promised only when the slots are disjoint.
bool slots_disjoint(const SlotTable& found) {
  std::array<std::pair<std::size_t, std::size_t>, 42> spans;
  std::size_t n = 0;
  for_each_slot(found, [&](const Slot& slot, unsigned char, int, int) {
    spans[n++] = {slot.offset, slot.offset + slot.capacity};
  });
  std::sort(spans.begin(), spans.begin() + n);
  for (std::size_t i = 1; i < n; ++i)
    if (spans[i].first <= spans[i - 1].second) return false;
  return true;
}

// Rows 6 - count to 5 of every variant end in a line feed, the rows above are empty.
void check_rows(const ProgramImage& image, const SlotTable& found) {
  int used = image.bytes[found.motd_lines->offset] - '0';
  for (int r = 1; r <= kMotdRows; ++r)
    for (int v = 1; v <= kMotdVariants; ++v) {
      const Slot& row = *found.motd[r - 1][v - 1];
      std::size_t length = slot_length(image, row);
      bool in_use = r > kMotdRows - used;
      if (in_use && (length == 0 || image.bytes[row.offset + length - 1] != '\n'))
        broken("a row in use does not end in a line feed");
      if (!in_use && length != 0) broken("a row above the used rows is not empty");
    }
}

// The first row of rows 1 to n, in slot-table order, whose line has no room
// for its line feed; row 0 when there is none.
std::pair<int, int> first_full_line(const ProgramImage& image, const SlotTable& found) {
  int lines = image.bytes[found.motd_lines->offset] - '0';
  for (int r = 1; r <= lines; ++r)
    for (int v = 1; v <= kMotdVariants; ++v) {
      const Slot& line = *found.motd[r - 1][v - 1];
      if (slot_length(image, line) == line.capacity) return {r, v};
    }
  return {0, 0};
}

// `image` is the image as the failing step left it.
void check_failure(const SlotTable& found, const ProgramImage& image) {
  std::string_view text(message);
  if (!is_tool_message(text)) broken("a failure with a message that is not the tool's");
  if ((text == kVersionText) == slots_complete(found))
    broken("the version message does not match the completeness of the slots");

  // The checks after the parse refuse exactly what they are there to refuse.
  if (text == "Bad NUM_USER_MOTD_LINES\n") {
    unsigned char count = image.bytes[found.motd_lines->offset];
    if (count >= '0' && count <= '5') broken("a line count of 0 to 5 refused");
  } else if (text.substr(0, 9) == "USER_MOTD") {
    std::pair<int, int> full = first_full_line(image, found);
    if (full != std::pair<int, int>{text[9] - '0', text[11] - '0'})
      broken("another message line refused than the first without room for its line feed");
  } else if (text == "Values would change the slot markers of progs.dat\n") {
    SlotTable again;
    locate_slots(image, again);
    if (again == found) broken("a layout refused whose slots are all found again");
  }

  const unsigned char* end = settings.bytes + kLoadBound;
  int newlines = 0;
  for (const unsigned char* at = settings.bytes; at < end; ++at, ++newlines) {
    at = static_cast<const unsigned char*>(std::memchr(at, '\n', end - at));
    if (at == nullptr) break;
  }
  if (line_of_message(text) > newlines + 1) broken("a line number past the end of the text");
}

}  // namespace

void load_program(const std::uint8_t* bytes, std::size_t size) {
  std::memset(loaded.bytes, 0, sizeof loaded.bytes);
  loaded.count = size < kLoadBound ? size : kLoadBound;
  if (loaded.count > 0) std::memcpy(loaded.bytes, bytes, loaded.count);
  loaded.stream = nullptr;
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
  // with the slots' bytes put back, the result must be the image as loaded.
  if (first.count != loaded.count) broken("the byte count changed");
  outside = first;
  for_each_slot(found, [&](const Slot& slot, unsigned char letter, int index, int variant) {
    if (!marker_in_place(loaded, slot, letter, index, variant))
      broken("a located slot without its marker behind it");
    if (complete)
      std::memcpy(outside.bytes + slot.offset, loaded.bytes + slot.offset, slot.capacity + 1);
  });
  if (std::memcmp(outside.bytes, loaded.bytes, sizeof loaded.bytes) != 0)
    broken("a byte outside the slots changed");
  if (!completed) return;

  SlotTable again;
  locate_slots(first, again);
  if (!(again == found)) broken("the slots located on the result differ");
  for_each_slot(found, [&](const Slot& slot, unsigned char letter, int index, int variant) {
    if (!marker_in_place(first, slot, letter, index, variant)) broken("a marker was overwritten");
  });
  unsigned char stored = first.bytes[found.motd_lines->offset];
  if (stored < '3' || stored > '5') broken("the line-count slot holds no count of 3 to 5");
  if (slots_disjoint(found)) check_rows(first, found);

  // Every write of a run ends in a zero inside its slot, the count stored last
  // aside, so a run reads only bytes it wrote itself: a second run repeats the
  // first one's writes, also where slots overlap, and must give the same bytes.
  second = first;
  if (!run(second, text, size)) broken("a second run over the result failed");
  if (std::memcmp(second.bytes, first.bytes, sizeof first.bytes) != 0)
    broken("a second run over the result gave other bytes");
}
