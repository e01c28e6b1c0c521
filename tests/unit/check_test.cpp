// The check of a settings text alone against the run: on the check's own image
// the slots lie apart and stay where they were laid, and for any settings text
// the check fails exactly where a run over a progs.dat with its slots apart
// fails on its settings, with the same message and line.
#include "core/check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/fill.h"
#include "core/settings_back.h"
#include "image_loader.h"
#include "progs_builder.h"
#include "settings_cases.h"
#include "tool_messages.h"

namespace {

using std::string_literals::operator""s;  // texts with zero bytes inside

// Globals, as in the tool, so that a read past a buffer lands in a redzone.
ProgramImage image;  // a run's progs.dat
CheckImage checked;  // the check's image and its table
Warnings warnings;
ProgramImage& own = checked.image;
SettingsText settings;
SlotTable table;
SlotTable& own_table = checked.table;

// Loads `text` the way the tool does.
void load(const std::string& text) {
  load_settings(settings, reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// "" when the check accepts `text`, else its message.
std::string check(const std::string& text) {
  load(text);
  return check_settings(settings, checked, warnings).text;
}

// What the run's steps between the loads and the write give over `progs`.
std::string run(const Bytes& progs, const std::string& text) {
  load_image(image, progs);
  locate_slots(image, table);
  if (!slots_complete(table)) throw std::logic_error("image lacks a slot");
  load(text);
  return fill_slots(settings, table, image).text;
}

TEST(CheckSettings, ItsImageHoldsEverySlotApartAndKeepsThem) {
  // Every slot gets a value that begins with "tag" and digits, the values
  // that can move a slot of a progs.dat with a marker letter in front of it.
  std::string text = "NUM_USER_MOTD_LINES=\"5\";";
  for (const DocumentedSlot& slot : kDocumentedSlots)
    if (slot.variable != "NUM_USER_MOTD_LINES"s)
      text += slot.variable + "=\""s + (slot.holds == 1 ? "t" : "tag56") + "\";";
  for (const std::string& settings_text : {""s, text}) {
    SCOPED_TRACE(settings_text.substr(0, 30));
    ASSERT_EQ(check(settings_text), "");
    ASSERT_TRUE(slots_complete(own_table));
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (std::size_t slot = 0; slot < kSlotsDocumented; ++slot) {
      const Slot& where = own_table.slots[slot];
      const DocumentedSlot& documented = kDocumentedSlots[slot];
      EXPECT_EQ(where.capacity, documented.holds) << documented.variable;
      const char* marker = documented.marker;
      EXPECT_EQ(
          std::memcmp(own.bytes + where.offset + where.capacity + 1, marker, std::strlen(marker)),
          0)
          << documented.variable;
      spans.push_back({where.offset, where.offset + where.capacity + std::strlen(marker)});
    }
    std::sort(spans.begin(), spans.end());
    for (std::size_t i = 1; i < spans.size(); ++i)
      EXPECT_GT(spans[i].first, spans[i - 1].second + 1) << "slots and markers overlap or touch";
    SlotTable again;
    locate_slots(own, again);
    EXPECT_TRUE(again == own_table) << "a value moved a slot";
  }
}

TEST(CheckSettings, RefusesWhatTheRunRefusesOnTheSettings) {
  const std::string motd40(40, 'w');
  std::vector<std::pair<std::string, std::string>> cases = {
      {"NUM_USER_MOTD_LINES = \"6\";", "Bad NUM_USER_MOTD_LINES\n"},
      {"NUM_USER_MOTD_LINES = \"\";", "Bad NUM_USER_MOTD_LINES\n"},
      {"NUM_USER_MOTD_LINES=\"2\";\nUSER_MOTD2_4=\"" + motd40 + "\";",
       "USER_MOTD2_4 is longer than 39 characters\n"},
      // In the run's order: the parse to its end, then the count, then the rows.
      {"NUM_USER_MOTD_LINES=\"9\";\nUSER_MAP1=\"a\" ;", "Expected ';' at line 2\n"},
      {"USER_MOTD1_1=\"" + motd40 + "\";NUM_USER_MOTD_LINES=\"x\";", "Bad NUM_USER_MOTD_LINES\n"},
      {"NUM_USER_MOTD_LINES=\"3\";USER_MOTD3_1=\"" + motd40 + "\";USER_MOTD2_6=\"" + motd40 + "\";",
       "USER_MOTD2_6 is longer than 39 characters\n"},
      // Rows that are not shown may hold 40 characters.
      {"NUM_USER_MOTD_LINES=\"1\";USER_MOTD2_1=\"" + motd40 + "\";", ""},
      {"USER_MOTD1_1=\"" + motd40 + "\";", ""},
  };
  for (const RefusedSettings& c : refused_settings()) cases.push_back({c.text, c.message});
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text.substr(0, 60));
    EXPECT_EQ(check(text), message);
    EXPECT_EQ(run(complete_progs().bytes, text), message);
  }
}

// Random settings texts, most of them close to right, so that every message
// and success all come up: statements of every variable with blanks, comments
// and line ends of both kinds around them, values near their capacity, with
// escapes, marker text and the bytes that break a value, now and then a broken
// name, a missing quote or semicolon, a byte-order mark, a zero byte or a cut.
// Only the mt19937 sequence is used, not the library's distributions, so every
// platform tries the same texts.
struct RandomTexts {
  std::mt19937 random{20260101};

  std::size_t below(std::size_t n) { return random() % n; }
  bool percent(std::size_t p) { return below(100) < p; }
  template <std::size_t N>
  std::string any(const char* const (&choices)[N]) {
    return choices[below(N)];
  }

  std::string blanks() {
    static const char* const kBlanks[] = {
        "", "", "", " ", "\t", "\n", "\r\n", " // note\n", "// = \"x\";\r\n", "\r"};
    std::string text;
    for (std::size_t n = below(3); n > 0; --n) text += any(kBlanks);
    return text;
  }

  std::string value(std::size_t slot) {
    static const char* const kCounts[] = {"0", "1", "2", "3", "4", "5", "0",    "2",
                                          "3", "5", "",  "6", "9", "a", "\xb3", "12"};
    if (slot == slot_of("NUM_USER_MOTD_LINES")) return any(kCounts);
    // Pieces a value may hold, "" standing for a zero byte; then those that
    // refuse it.
    static const char* const kFine[] = {"\\\"", "\\\\", "tag", "Xtag", "\xc8",
                                        "//",   ";",    "=",   "",     "\t"};
    static const char* const kRefused[] = {"stage", "ntag", "ltag3", "mtag25", "\\n", "\n", "\\"};
    std::size_t capacity = kDocumentedSlots[slot].holds;
    std::size_t length = percent(40) ? capacity - below(2) : below(capacity + 2);
    std::string text;
    if (percent(8)) text += "tag" + std::to_string(below(60));
    while (text.size() < length) {
      if (percent(3)) {
        std::string piece = percent(25) ? any(kRefused) : any(kFine);
        text += piece.empty() ? "\0"s : piece;
      } else {
        text += static_cast<char>(percent(15) ? ' ' : 'a' + below(26));
      }
    }
    return text;
  }

  std::string statement() {
    static const char* const kBadNames[] = {"USER_MAP",
                                            "USER_MAPx",
                                            "USER_MOTD6_1",
                                            "USER_MOTD1_7",
                                            "USER_MOTD1-1",
                                            "USER_MAP10",
                                            "MAX_SUICIDES2",
                                            "max_suicides",
                                            "#",
                                            "/",
                                            "\x1a",
                                            "USER_MOTD",
                                            "USER_MOTD1_"};
    std::size_t slot = percent(12) ? slot_of("NUM_USER_MOTD_LINES") : below(kSlotsDocumented);
    std::string text = percent(3) ? any(kBadNames) : kDocumentedSlots[slot].variable;
    text += blanks() + (percent(2) ? "" : "=") + blanks();
    std::string quote = percent(2) ? "'" : percent(1) ? "" : "\"";
    text += quote + value(slot);
    if (percent(2)) return text;  // left open
    text += quote;
    static const char* const kEnds[] = {" ;", "\n;", "", "// ;\n"};
    return text + (percent(2) ? any(kEnds) : ";");
  }

  std::string text() {
    std::string text = percent(5) ? "\xEF\xBB\xBF" : "";
    for (std::size_t n = below(14); n > 0; --n) text += blanks() + statement();
    text += blanks();
    if (percent(2)) text.insert(below(text.size() + 1), 1, '\0');
    if (percent(3)) text.resize(below(text.size() + 1));
    return text;
  }
};

// Progs.dat files whose slots lie apart, laid out as a server's may be.
std::vector<Bytes> layouts_apart() {
  std::vector<Bytes> layouts;
  layouts.push_back(complete_progs().bytes);
  layouts.push_back(complete_progs(2048, 0, 0, 3).bytes);  // each slot right behind a marker
  Progs stocked = complete_progs(4096, 300, 2, 5);         // old texts in the slots
  lay_stock_texts(stocked);
  layouts.push_back(stocked.bytes);
  // Marker letters in front of slots: values that begin with "tag" make a
  // marker there, which only the run's layout check sees.
  Progs lettered = complete_progs(4096, 100, 5, 9);
  lay_bytes(lettered.bytes, lettered.offset_of("USER_MAP3") - 1, "s");
  lay_bytes(lettered.bytes, lettered.offset_of("USER_MOTD1_1") - 1, "l");
  lay_bytes(lettered.bytes, lettered.offset_of("USER_MAP7") - 1, "m");
  lay_bytes(lettered.bytes, lettered.offset_of("USER_MOTD5_6") - 1, "n");
  layouts.push_back(lettered.bytes);
  // The slots in another order, with gaps of 0 to 9 bytes between them.
  std::mt19937 random(7);
  std::vector<std::size_t> order(kSlotsDocumented);
  for (std::size_t slot = 0; slot < kSlotsDocumented; ++slot) order[slot] = slot;
  for (std::size_t i = kSlotsDocumented - 1; i > 0; --i)
    std::swap(order[i], order[random() % (i + 1)]);
  Bytes shuffled = filler(4096, 13);
  std::size_t offset = 40;
  for (std::size_t slot : order) {
    lay_marker(shuffled, slot, offset);
    offset += kDocumentedSlots[slot].holds + 1 + std::strlen(kDocumentedSlots[slot].marker) +
              random() % 10;
  }
  layouts.push_back(shuffled);
  return layouts;
}

// The kind of a message: its text up to its first digit or quote.
std::string kind_of(const std::string& message) {
  if (message.empty()) return "accepted";
  return message.substr(0, message.find_first_of("0123456789'\""));
}

std::string shown(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

TEST(CheckSettings, AgreesWithTheRunOnRandomTexts) {
  constexpr int kTexts = 10000;
  const std::vector<Bytes> layouts = layouts_apart();
  RandomTexts texts;
  std::map<std::string, int> kinds;
  int disagreements = 0;
  for (int n = 0; n < kTexts && disagreements < 5; ++n) {
    const std::string text = texts.text();
    const std::string checked = check(text);
    ++kinds[kind_of(checked)];
    for (std::size_t layout = 0; layout < layouts.size(); ++layout) {
      const std::string ran = run(layouts[layout], text);
      if (ran == kLayoutText) ++kinds["layout check of the run"];
      // The layout check needs the bytes of progs.dat: the check cannot see it.
      const std::string expected = ran == kLayoutText ? "" : ran;
      if (checked == expected) continue;
      ++disagreements;
      ADD_FAILURE() << "text " << n << " \"" << shown(text) << "\", layout " << layout
                    << ": the check gives \"" << shown(checked) << "\", the run \"" << shown(ran)
                    << "\"";
    }
  }
  // The texts reach every outcome, so that the agreement covers each of them.
  for (const char* kind :
       {"accepted", "Unknown user var at line ", "Bad USER_MAP def at line ",
        "Bad USER_MOTD def at line ", "Expected ", "Newline inside sting at line ",
        "Bad escape sequence at line ", "String too long at line ", "Reserved text ",
        "Bad NUM_USER_MOTD_LINES\n", "USER_MOTD", "layout check of the run"})
    EXPECT_GT(kinds[kind], 0) << "no random text gave: " << shown(kind);
  for (const auto& [kind, count] : kinds) std::printf("  %6d  %s\n", count, shown(kind).c_str());
}

}  // namespace

namespace {

// What the game reads from each slot: its bytes up to its zero.
std::vector<std::string> slot_values(const ProgramImage& patched, const SlotTable& where) {
  std::vector<std::string> values;
  for (std::size_t slot = 0; slot < kSlotsDocumented; ++slot)
    values.push_back(
        text_at(patched.bytes, where.slots[slot].offset, kDocumentedSlots[slot].holds));
  return values;
}

ProgramImage again;
SettingsBack written;

// The settings read back from a file a run has patched are a userdefs.cfg
// whose run on that file changes no slot's value: over every layout whose
// slots lie apart, for random settings texts, every completed run reads back.
TEST(SettingsBack, ARunOfTheSettingsReadBackChangesNoSlot) {
  constexpr int kTexts = 10000;
  const std::vector<Bytes> layouts = layouts_apart();
  RandomTexts texts;
  std::map<std::string, int> counts;
  int failures = 0;
  for (int n = 0; n < kTexts && failures < 5; ++n) {
    const std::string text = texts.text();
    for (std::size_t layout = 0; layout < layouts.size(); ++layout) {
      if (run(layouts[layout], text) != "") continue;
      ++counts["completed runs"];
      if (write_settings(image, table, kProgramFile, written)) {
        ++failures;
        ADD_FAILURE() << "text " << n << " \"" << shown(text) << "\", layout " << layout
                      << ": the patched file does not read back";
        continue;
      }
      const std::string back(written.text, written.length);
      ++counts["read back as " + back.substr(back.find("NUM_USER_MOTD_LINES = "), 25)];
      again = image;
      load(back);
      const Error error = fill_slots(settings, table, again);
      if (error || slot_values(again, table) != slot_values(image, table)) {
        ++failures;
        ADD_FAILURE() << "text " << n << " \"" << shown(text) << "\", layout " << layout
                      << ": its settings read back, \"" << shown(back) << "\", "
                      << (error ? "fail with " + shown(error.text) : "change a slot");
      }
    }
  }
  // Every count a run stores is read back, and every count is given.
  for (char count = '0'; count <= '5'; ++count)
    EXPECT_GT(counts["read back as NUM_USER_MOTD_LINES = \"" + std::string(1, count) + "\""], 0)
        << count;
  std::printf("  %d texts tried on %zu layouts\n", kTexts, layouts.size());
  for (const auto& [kind, count] : counts) std::printf("  %6d  %s\n", count, kind.c_str());
}

}  // namespace
