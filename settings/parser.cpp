// The userdefs.cfg parser: one function per grammar rule over one reading state.
#include <cstddef>
#include <optional>

#include "settings/settings.h"

namespace {

struct Parser {
  const SettingsText& text;
  const SlotTable& table;
  ProgramImage& image;
  std::size_t position;  // next byte to look at; only moves forward
  int line;              // raised only by skip_blanks
  Slot target;           // the slot chosen by the last name
  std::size_t write;     // next index of the target slot to write
  std::size_t capacity;  // most characters the current value may hold
  Error error;           // the first error; it ends the parse
};

// The text holds zeros from its terminating zero to the end of the buffer;
// past the buffer, where a value left open at the end may run, reads as zero too.
unsigned char at(const Parser& p, std::size_t ahead = 0) {
  std::size_t index = p.position + ahead;
  return index < kLoadBound ? p.text.bytes[index] : 0;
}

bool is_blank(unsigned char byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r';
}

bool is_in(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

// The index of the line feed or zero byte that ends the comment at `i`. The
// text's last byte is always zero, so one is found inside the buffer.
std::size_t comment_end(const unsigned char* bytes, std::size_t i) {
  const unsigned char* end = find_either(bytes + i, kLoadBound - i, '\n', 0);
  return end != nullptr ? end - bytes : kLoadBound - 1;
}

// The blanks and comments from a blank or slash at the reading position on.
// Every call starts at or before the text's terminating zero, which is no
// blank and ends a comment: the scan stays inside the buffer unchecked.
[[gnu::noinline]] void pass_blanks(Parser& p) {
  const unsigned char* bytes = p.text.bytes;
  std::size_t i = p.position;
  for (;;) {
    unsigned char byte = bytes[i];
    if (is_blank(byte)) {
      ++i;
      if (byte == '\n') ++p.line;
    } else if (byte == '/' && bytes[i + 1] == '/') {
      i = comment_end(bytes, i);
    } else {
      break;
    }
  }
  p.position = i;
}

// blanks -> { ' ' | '\t' | '\r' | '\n' | comment }
// comment -> '//' { any byte but '\n' and zero } [ '\n' ]
// A zero byte ends a comment and stays unread; the line feed that ends one is
// passed as a blank, so lines are counted in this one place.
inline void skip_blanks(Parser& p) {
  unsigned char byte = p.text.bytes[p.position];
  if (is_blank(byte) || byte == '/') pass_blanks(p);  // most statements are tight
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

// expected -> '=' | ';' | '"'   (the message names the byte expected, not the one found)
bool expect_char(Parser& p, char expected) {
  unsigned char byte = at(p);
  ++p.position;
  if (byte != static_cast<unsigned char>(expected))
    return refuse(p, "Expected '%c' at line %d\n", expected);
  return true;
}

// True, and the position past the word, when the text holds `word` here.
template <std::size_t kSize>
bool accept_word(Parser& p, const char (&word)[kSize]) {
  // The terminating zero differs from every letter of a word, so the
  // comparison stops inside the buffer.
  const unsigned char* here = p.text.bytes + p.position;
  for (std::size_t i = 0; i + 1 < kSize; ++i)
    if (here[i] != static_cast<unsigned char>(word[i])) return false;
  p.position += kSize - 1;
  return true;
}

void choose(Parser& p, const Slot& slot) {
  p.target = slot;
  p.capacity = slot.capacity;
}

// name -> 'MAX_SUICIDES' | 'NUM_USER_MOTD_LINES' | 'USER_MOTD' row '_' variant
//       | 'USER_MAP' digit
// A name is a prefix: whatever follows its fixed form is left for the next rule.
bool parse_name(Parser& p) {
  if (accept_word(p, "MAX_SUICIDES")) {
    choose(p, *p.table.suicides);
  } else if (accept_word(p, "NUM_USER_MOTD_LINES")) {
    choose(p, *p.table.motd_lines);
  } else if (accept_word(p, "USER_MOTD")) {
    unsigned char row = at(p), underscore = at(p, 1), variant = at(p, 2);
    if (!is_in(row, '1', '5') || underscore != '_' || !is_in(variant, '1', '6'))
      return refuse(p, "Bad USER_MOTD def at line %d\n");
    choose(p, *p.table.motd[row - '1'][variant - '1']);
    p.position += 3;
  } else if (accept_word(p, "USER_MAP")) {
    unsigned char digit = at(p);
    if (!is_in(digit, '0', '9')) return refuse(p, "Bad USER_MAP def at line %d\n");
    choose(p, *p.table.maps[digit - '0']);
    p.position += 1;
  } else {
    return refuse(p, "Unknown user var at line %d\n");
  }
  return true;
}

// A value that holds a slot marker would move that slot on the next run. Only
// the value's own stored characters count: a marker's letter, "tag" and digits
// all lie inside them, and the first such marker is reported.
bool refuse_marker(Parser& p, std::size_t length) {
  if (length < 4) return true;  // no room for a marker's letter and "tag"
  const unsigned char* value = p.image.bytes + p.target.offset;
  std::size_t search = 0;
  while (std::optional<std::size_t> q = find_tag(value, length, search)) {
    MarkerName name = name_marker(value, length, *q);
    if (name.letter != 0)
      return refuse(p, "Reserved text \"%ctag\" in value at line %d\n", name.letter);
    search = *q + 1;
  }
  return true;
}

// value -> '"' { character | '\"' | '\\' } '"'   (at most capacity characters)
bool parse_value(Parser& p) {
  if (!expect_char(p, '"')) return false;
  // The reading and write positions stay in locals while the value is copied:
  // the bytes stored into the image could otherwise be taken to change them.
  std::size_t position = p.position, write = 0;
  const Slot target = p.target;
  // The order of the tests is part of the syntax: closing quote, capacity,
  // line feed, escape.
  auto copy = [&](auto byte_at) {
    for (unsigned char byte; (byte = byte_at(position)) != '"' && write < target.capacity;) {
      if (byte == '\n') return refuse(p, "Newline inside sting at line %d\n");
      if (byte == '\\') {
        byte = byte_at(++position);
        if (byte != '"' && byte != '\\') return refuse(p, "Bad escape sequence at line %d\n");
      }
      put_slot_byte(p.image, target, write++, byte);
      ++position;
    }
    return true;
  };
  // Each character takes at most two bytes, so a value read from far enough
  // before the end of the buffer stays inside it; nearer the end the bytes
  // past the buffer read as zero, as at() reads them.
  const unsigned char* bytes = p.text.bytes;
  bool copied = position + 2 * target.capacity < kLoadBound
                    ? copy([bytes](std::size_t index) { return bytes[index]; })
                    : copy([bytes](std::size_t index) -> unsigned char {
                        return index < kLoadBound ? bytes[index] : 0;
                      });
  if (!copied) return false;
  p.position = position;
  p.write = write;
  if (at(p) != '"') return refuse(p, "String too long at line %d\n");
  ++p.position;
  put_slot_byte(p.image, p.target, p.write, 0);
  return refuse_marker(p, write);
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

// settings -> blanks { name blanks '=' blanks value ';' blanks } (zero byte)
Error parse_settings(const SettingsText& text, const SlotTable& table, ProgramImage& image) {
  reset_slots(image, table);
  Parser p{text, table, image, 0, 1, Slot{0, 0}, 0, 0, Error{}};
  for (;;) {
    skip_blanks(p);
    if (at(p) == 0) return Error{};
    if (!parse_name(p)) break;
    skip_blanks(p);
    if (!expect_char(p, '=')) break;
    skip_blanks(p);
    if (!parse_value(p) || !expect_char(p, ';')) break;
  }
  return p.error;
}
