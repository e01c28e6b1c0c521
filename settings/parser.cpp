// The userdefs.cfg parser: one function per grammar rule over one reading state.
#include <array>
#include <cstddef>
#include <cstring>
#include <optional>

#include "settings/settings.h"

namespace {

struct Parser {
  const unsigned char* text;  // the settings text and the zero slack behind it
  const SlotTable& table;
  ProgramImage& image;
  std::size_t position;  // next byte to look at; only moves forward
  int line;              // raised only by skip_blanks
  const Slot* target;    // the slot chosen by the last name
  Error error;           // the first error; it ends the parse
};

// What a byte can begin or end, in one look-up, so that the loops over blanks
// and over a value's characters test each byte once.
enum : unsigned char {
  kBlank = 1,      // ' ', '\t', '\r', '\n'
  kValueStop = 2,  // '"', '\\', '\n' and 't': a value's character that needs a look
};

constexpr std::array<unsigned char, 256> kClasses = [] {
  std::array<unsigned char, 256> classes{};
  for (unsigned char blank : {' ', '\t', '\r', '\n'}) classes[blank] |= kBlank;
  // A 't' may begin the "tag" of a marker.
  for (unsigned char stop : {'"', '\\', '\n', 't'}) classes[stop] |= kValueStop;
  return classes;
}();

bool is_in(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

// Records the error at the current line; false, for the rule to pass on.
bool refuse(Parser& p, const char* format) {
  p.error = {format, p.line};
  return false;
}

// The same for a message that names a character before the line.
bool refuse(Parser& p, const char* format, unsigned char character) {
  p.error = {format, character, p.line};
  return false;
}

// blanks -> { ' ' | '\t' | '\r' | '\n' | comment }
// comment -> '//' { any byte but '\n' and zero } [ '\n' ]
// A zero byte ends a comment and stays unread; the line feed that ends one is
// passed as a blank, so lines are counted in this one place. The text's
// terminating zero is no blank and ends a comment, so the scan stays inside it.
void skip_blanks(Parser& p) {
  const unsigned char* text = p.text;
  std::size_t i = p.position;
  int line = p.line;
  for (;;) {
    unsigned char byte = text[i];
    if (kClasses[byte] & kBlank) {
      line += byte == '\n';
      ++i;
    } else if (byte == '/' && text[i + 1] == '/') {
      // The line feed or zero byte that ends the comment, found by the C
      // library: a byte loop costs 78 thousand instructions more on the
      // benchmark's 16 KB of comments, strcspn 9 thousand more. strchr finds
      // no line feed when a zero comes first, and strlen then finds that zero.
      const char* comment = reinterpret_cast<const char*>(text + i);
      const char* end = std::strchr(comment, '\n');
      i += end != nullptr ? end - comment : std::strlen(comment);
    } else {
      break;
    }
  }
  p.position = i;
  p.line = line;
}

// expected -> '=' | ';' | '"'   (the message names the byte expected, not the one found)
bool expect_char(Parser& p, char expected) {
  if (p.text[p.position++] != static_cast<unsigned char>(expected))
    return refuse(p, "Expected '%c' at line %d\n", expected);
  return true;
}

// True, and the position past the word, when the text holds `word` here. The
// slack behind the text keeps the whole word inside the buffer; a zero byte
// matches no letter of a word.
template <std::size_t kSize>
bool accept_word(Parser& p, const char (&word)[kSize]) {
  if (std::memcmp(p.text + p.position, word, kSize - 1) != 0) return false;
  p.position += kSize - 1;
  return true;
}

// name -> 'MAX_SUICIDES' | 'NUM_USER_MOTD_LINES' | 'USER_MOTD' row '_' variant
//       | 'USER_MAP' digit
// A name is a prefix: whatever follows its fixed form is left for the next rule.
// No fixed word begins another, so the order in which they are tried changes
// nothing but the cost: the thirty message names come first (3.5 thousand
// instructions fewer on the benchmark's 854 short statements).
bool parse_name(Parser& p) {
  const unsigned char* text = p.text;
  if (accept_word(p, "USER_MOTD")) {
    unsigned char row = text[p.position], underscore = text[p.position + 1],
                  variant = text[p.position + 2];
    if (!is_in(row, '1', '5') || underscore != '_' || !is_in(variant, '1', '6'))
      return refuse(p, "Bad USER_MOTD def at line %d\n");
    p.target = &*p.table.motd[row - '1'][variant - '1'];
    p.position += 3;
  } else if (accept_word(p, "USER_MAP")) {
    unsigned char digit = text[p.position];
    if (!is_in(digit, '0', '9')) return refuse(p, "Bad USER_MAP def at line %d\n");
    p.target = &*p.table.maps[digit - '0'];
    p.position += 1;
  } else if (accept_word(p, "MAX_SUICIDES")) {
    p.target = &*p.table.suicides;
  } else if (accept_word(p, "NUM_USER_MOTD_LINES")) {
    p.target = &*p.table.motd_lines;
  } else {
    return refuse(p, "Unknown user var at line %d\n");
  }
  return true;
}

// A value that holds a slot marker would move that slot on the next run. Only
// the value's own characters count: a marker's letter, "tag" and digits all
// lie inside them, and the first such marker is reported.
bool refuse_marker(Parser& p, const unsigned char* value, std::size_t length) {
  for (std::size_t q = 1; q + 3 <= length; ++q) {
    if (value[q] != 't' || value[q + 1] != 'a' || value[q + 2] != 'g') continue;
    if (unsigned char letter = marker_letter(value, length, q))
      return refuse(p, "Reserved text \"%ctag\" in value at line %d\n", letter);
  }
  return true;
}

// value -> '"' { character | '\"' | '\\' } '"'   (at most capacity characters)
bool parse_value(Parser& p) {
  if (!expect_char(p, '"')) return false;
  // The positions and the slot stay in locals while the value is copied: the
  // bytes stored into the image could otherwise be taken to change them.
  const unsigned char* from = p.text + p.position;
  // Every character goes below `end` and the zero at most at it: no byte
  // outside the slot's capacity + 1 is written. Stored through put_slot_byte,
  // the characters of the benchmark's 854 short statements cost 19 thousand
  // instructions more.
  unsigned char* const slot = p.image.bytes + p.target->offset;
  unsigned char* const end = slot + p.target->capacity;
  unsigned char* to = slot;
  bool holds_t = false;
  // The order of the tests is part of the syntax: closing quote, capacity,
  // line feed, escape. A value left open at the end reads the zeros behind
  // the text, at most capacity of them, all inside the slack.
  for (;; ++from, ++to) {
    unsigned char byte = *from;
    if (kClasses[byte] & kValueStop) {
      if (byte == '\\') {
        if (to == end) break;
        byte = *++from;
        if (byte != '"' && byte != '\\') return refuse(p, "Bad escape sequence at line %d\n");
      } else {
        if (byte == '"' || to == end) break;
        if (byte == '\n') return refuse(p, "Newline inside sting at line %d\n");
        holds_t = true;
      }
    } else if (to == end) {
      break;
    }
    *to = byte;
  }
  if (*from != '"') return refuse(p, "String too long at line %d\n");
  p.position = from + 1 - p.text;
  *to = 0;
  // Without a 't' the value holds no "tag": the search is spared (18
  // thousand instructions on the benchmark's 854 short statements).
  return !holds_t || refuse_marker(p, slot, to - slot);
}

}  // namespace

void terminate_settings(SettingsText& text, std::size_t loaded) {
  text.bytes[loaded < kLoadBound ? loaded : kLoadBound - 1] = 0;
}

void reset_slots(ProgramImage& image, const SlotTable& table) {
  const unsigned char three[] = {'3'}, zero[] = {'0'};
  store_text(image, *table.suicides, three, 1);
  store_text(image, *table.motd_lines, zero, 1);
  for (const auto& row : table.motd)
    for (const std::optional<Slot>& line : row) put_slot_byte(image, *line, 0, 0);
  for (const std::optional<Slot>& map : table.maps) put_slot_byte(image, *map, 0, 0);
}

// settings -> [ mark ] blanks { name blanks '=' blanks value ';' blanks } (zero byte)
// mark -> 0xEF 0xBB 0xBF   (the byte-order mark some editors put in front of
// UTF-8; only at the very start, and it counts no line)
Error parse_settings(const SettingsText& text, const SlotTable& table, ProgramImage& image) {
  reset_slots(image, table);
  Parser p{text.bytes, table, image, 0, 1, nullptr, Error{}};
  if (std::memcmp(text.bytes, "\xEF\xBB\xBF", 3) == 0) p.position = 3;
  for (;;) {
    skip_blanks(p);
    if (p.text[p.position] == 0) return Error{};
    if (!parse_name(p)) break;
    // Blanks are looked for only where one stands: on the benchmark's 854
    // short statements the two tests spare 9 thousand instructions.
    if (p.text[p.position] != '=') skip_blanks(p);
    if (!expect_char(p, '=')) break;
    if (p.text[p.position] != '"') skip_blanks(p);
    if (!parse_value(p) || !expect_char(p, ';')) break;
  }
  return p.error;
}
