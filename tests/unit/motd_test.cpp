// The message rows after arrange_motd, for every line count, on an image laid
// out by the builder and reset to the defaults as the settings step leaves it.
#include "core/motd.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/settings.h"
#include "image_diff.h"
#include "image_loader.h"
#include "progs_builder.h"
#include "tool_messages.h"

namespace {

ProgramImage image;
SlotTable table;
Progs progs;

// A located image with every slot at its default: "0" in the line count and
// every row empty, as for a userdefs.cfg that sets no message variable.
void prepare() {
  progs = complete_progs();
  load_image(image, progs.bytes);
  locate_slots(image, table);
  reset_slots(image, table);
}

const Slot& row(int r, int v) { return table.slots[slot_of(motd_variable(r, v))]; }

const Slot& count_slot() { return table.slots[slot_of("NUM_USER_MOTD_LINES")]; }

// "" when the layout succeeds, else its message.
std::string arranged() { return arrange_motd(image, table).text; }

void set(const Slot& slot, const std::string& text) {
  store_text(image, slot, reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// The slot's bytes up to and including its first zero, or all of them when
// none is zero, so that a missing terminator shows.
std::string bytes_of(const Slot& slot) {
  std::string text = text_at(image.bytes, slot.offset, slot.capacity);
  return text.size() > slot.capacity ? text : text + '\0';
}

std::string zero_terminated(const std::string& text) { return text + std::string(1, '\0'); }

Bytes image_bytes() { return Bytes(image.bytes, image.bytes + image.count); }

// Each count's final rows: a digit k stands for the variant's own line k,
// "H" for its help line; the rest is taken as it stands.
struct Layout {
  char count;
  const char* rows[5];
  char stored;
};
const Layout kLayouts[] = {
    {'0', {"", "", "\n", "H\n", "\n"}, '3'},          // every operator line discarded
    {'1', {"", "", "\n", "1\n", "\n"}, '3'},          // lone line feeds around the line
    {'2', {"", "\n", "1\n", "2\n", "\n"}, '4'},       // and around two lines
    {'3', {"\n", "1\n", "2\n", "3\n", "\n"}, '5'},    // and around three
    {'4', {"", "1\n", "2\n", "3\n", "4\n"}, '4'},     // no line feed above
    {'5', {"1\n", "2\n", "3\n", "4\n", "5\n"}, '5'},  // every row extended in place
};

// The operator's lines, [row - 1][variant - 1]; "" leaves a row unset.
using Lines = std::vector<std::vector<std::string>>;

// Every line distinct, so that each shows up in its own variant alone;
// variant 4 sets no line at all.
Lines distinct_lines() {
  Lines lines(5, std::vector<std::string>(6));
  for (int r = 1; r <= 5; ++r)
    for (int v = 1; v <= 6; ++v)
      if (v != 4)
        lines[r - 1][v - 1] = "row " + std::to_string(r) + " of variant " + std::to_string(v);
  return lines;
}

void set_lines(char count, const Lines& lines) {
  set(count_slot(), std::string(1, count));
  for (int r = 1; r <= 5; ++r)
    for (int v = 1; v <= 6; ++v)
      if (!lines[r - 1][v - 1].empty()) set(row(r, v), lines[r - 1][v - 1]);
}

std::string expected_row(const char* pattern, int variant, const Lines& lines) {
  std::string text = pattern;
  if (text.empty() || text == "\n") return text;
  std::string line = text[0] == 'H' ? kHelpLines[variant - 1] : lines[text[0] - '1'][variant - 1];
  return line + text.substr(1);
}

// Arranges the lines and checks every row of every variant, the stored count,
// and that no byte outside the message rows and the count changed.
void expect_layout(char count, const Lines& lines, const std::string& name) {
  const Layout& layout = kLayouts[count - '0'];
  set_lines(count, lines);
  const Bytes before = image_bytes();
  ASSERT_EQ(arranged(), "") << name;
  for (int r = 1; r <= 5; ++r)
    for (int v = 1; v <= 6; ++v)
      EXPECT_EQ(bytes_of(row(r, v)), zero_terminated(expected_row(layout.rows[r - 1], v, lines)))
          << name << ": row " << r << " variant " << v;
  EXPECT_EQ(bytes_of(count_slot()), zero_terminated(std::string(1, layout.stored))) << name;

  // The maps and MAX_SUICIDES are no business of the layout: their bytes stay too.
  std::vector<std::string> kept = {"MAX_SUICIDES"};
  for (int map = 0; map <= 9; ++map) kept.push_back(map_variable(map));
  EXPECT_EQ(outside_slots_difference(image_bytes(), before, progs.offsets, kept), "")
      << name << ": bytes outside the rows and the count changed";
  SlotTable again;
  locate_slots(image, again);
  EXPECT_EQ(again, table) << name;
}

TEST(ArrangeMotd, FinalLayoutOfEveryVariantForEachCount) {
  for (const Layout& layout : kLayouts) {
    prepare();
    expect_layout(layout.count, distinct_lines(), std::string("count ") + layout.count);
  }
}

TEST(ArrangeMotd, HelpLinesWhenNoMessageVariableIsSet) {
  prepare();
  ASSERT_EQ(arranged(), "");
  for (int v = 1; v <= 6; ++v) {
    EXPECT_EQ(bytes_of(row(4, v)), zero_terminated(kHelpLines[v - 1] + "\n")) << "variant " << v;
    // Emptying writes the zero alone: the help line stays behind it in row 1.
    const Slot& first = row(1, v);
    EXPECT_EQ(std::string(image.bytes + first.offset,
                          image.bytes + first.offset + kHelpLines[v - 1].size() + 1),
              std::string(1, '\0') + zero_terminated(kHelpLines[v - 1].substr(1)))
        << "variant " << v;
    EXPECT_EQ(bytes_of(row(2, v)), zero_terminated("")) << "variant " << v;
    EXPECT_EQ(bytes_of(row(3, v)), zero_terminated("\n")) << "variant " << v;
    EXPECT_EQ(bytes_of(row(5, v)), zero_terminated("\n")) << "variant " << v;
  }
  EXPECT_EQ(bytes_of(count_slot()), zero_terminated("3"));
}

TEST(ArrangeMotd, ThirtyNineCharacterLineFillsItsSlotExactly) {
  const std::string line(39, '\xE9');  // bit-7 bytes pass through as well
  for (char count : {'1', '3', '5'}) {
    prepare();
    Lines lines = distinct_lines();
    int r = count - '0';  // the last moved row; for "5" it is extended where it stands
    lines[r - 1][1] = line;
    expect_layout(count, lines, std::string("count ") + count);
    const Slot& target = row(count == '5' ? 5 : 4, 2);  // where line r lands
    EXPECT_EQ(bytes_of(target), zero_terminated(line + "\n")) << count;
    EXPECT_EQ(bytes_of(target).size(), target.capacity + 1) << count;
    EXPECT_EQ(image.bytes[target.offset + target.capacity + 1], 'm') << "marker letter, " << count;
  }
}

TEST(ArrangeMotd, BadCountFailsAndChangesNothing) {
  const std::string counts[] = {"", "6", "9", "a", "/", "\xB0", "\xB3"};
  for (const std::string& count : counts) {
    prepare();
    set_lines('1', distinct_lines());
    set(count_slot(), count);
    const Bytes before = image_bytes();
    EXPECT_EQ(arranged(), "Bad NUM_USER_MOTD_LINES\n") << "count \"" << count << "\"";
    EXPECT_EQ(image_bytes(), before) << "count \"" << count << "\"";
  }
}

struct LongLines {
  const char* name;
  char count;
  std::vector<std::pair<int, int>> rows;  // (row, variant) given 40 characters
  std::optional<std::string> failure;     // nullopt: accepted
};

TEST(ArrangeMotd, FortyCharacterLineThatWouldReceiveALineFeed) {
  const LongLines cases[] = {
      {"row 1 under 1", '1', {{1, 3}}, "USER_MOTD1_3 is longer than 39 characters\n"},
      {"last row under 5", '5', {{5, 6}}, "USER_MOTD5_6 is longer than 39 characters\n"},
      {"row n itself", '4', {{4, 1}, {5, 1}}, "USER_MOTD4_1 is longer than 39 characters\n"},
      {"row 1 variant 6 comes before row 2 variant 1",
       '3',
       {{3, 2}, {2, 1}, {1, 6}},
       "USER_MOTD1_6 is longer than 39 characters\n"},
      {"variants in order within a row",
       '2',
       {{2, 5}, {2, 2}},
       "USER_MOTD2_2 is longer than 39 characters\n"},
      {"beyond n: discarded", '2', {{3, 1}, {5, 6}}, std::nullopt},
      {"under 0 every line is discarded", '0', {{1, 1}, {2, 4}}, std::nullopt},
  };
  for (const LongLines& c : cases) {
    prepare();
    Lines lines = distinct_lines();
    for (auto [r, v] : c.rows) lines[r - 1][v - 1] = std::string(40, 'a' + v);
    if (!c.failure) {
      expect_layout(c.count, lines, c.name);
      continue;
    }
    set_lines(c.count, lines);
    const Bytes before = image_bytes();
    EXPECT_EQ(arranged(), *c.failure) << c.name;
    EXPECT_EQ(image_bytes(), before) << c.name;
  }
}

}  // namespace
