// The userdefs.cfg parser: one function per grammar rule over one reading state.
#include "core/settings.h"

#include <cstring>

namespace {

struct Parser {
  const unsigned char* text;  // the settings text and the zero slack behind it
  const SlotTable& table;
  ProgramImage& image;
  std::size_t position;  // next byte to look at; only moves forward
  int line;              // raised only by skip_blanks
  Slot target;           // the slot chosen by the last name
  Error& error;          // the first error; it ends the parse
};

bool is_blank(unsigned char byte) {
  return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n';
}

// Records the error; false, for the rule to pass on.
bool refuse(Parser& p, const Error& error) {
  p.error = error;
  return false;
}

// blanks -> { ' ' | '\t' | '\r' | '\n' | comment }
// comment -> '//' { any byte but '\n' and zero } [ '\n' ]
// A zero byte ends a comment and stays unread; the line feed that ends one is
// passed as a blank, so lines are counted in this one place.
void skip_blanks(Parser& p) {
  for (;;) {
    unsigned char byte = p.text[p.position];
    if (is_blank(byte)) {
      if (byte == '\n') ++p.line;
      ++p.position;
    } else if (byte == '/' && p.text[p.position + 1] == '/') {
      while (p.text[p.position] != '\n' && p.text[p.position] != 0) ++p.position;
    } else {
      return;
    }
  }
}

// expected -> '=' | ';' | '"'   (the message names the byte expected, not the one found)
bool expect_char(Parser& p, char expected) {
  if (p.text[p.position++] != static_cast<unsigned char>(expected))
    return refuse(p, make_error("Expected '%c' at line %d\n", expected, p.line));
  return true;
}

// name -> one of the variables of the slot table, such as 'USER_MOTD' row '_' variant
// A name is a prefix: whatever follows its fixed form is left for the next rule.
bool parse_name(Parser& p) {
  VariableName name = variable_at(p.text + p.position, sizeof(SettingsText) - p.position);
  if (name.slot == kNoSlot && name.stem != nullptr)  // "Bad USER_MAP def", "Bad USER_MOTD def"
    return refuse(p, make_error("Bad %s def at line %d\n", name.stem, p.line));
  if (name.slot == kNoSlot) return refuse(p, make_error("Unknown user var at line %d\n", p.line));
  p.target = p.table.slots[name.slot];
  p.position += name.length;
  return true;
}

// A value that holds a slot marker would move that slot on the next run. Only
// the value's own characters count: a marker's letter, "tag" and digits all
// lie inside them (its terminating zero, just stored, ends them), and the
// first such marker is reported.
bool refuse_marker(Parser& p, std::size_t length) {
  const unsigned char* value = p.image.bytes + p.target.offset;
  for (std::size_t q = 1; q + 3 <= length; ++q)
    if (value[q] == 't' && value[q + 1] == 'a' && value[q + 2] == 'g' &&
        slot_named_by(value + q) != kNoSlot)
      return refuse(
          p, make_error("Reserved text \"%ctag\" in value at line %d\n", value[q - 1], p.line));
  return true;
}

// value -> '"' { character | '\"' | '\\' } '"'   (at most capacity characters)
bool parse_value(Parser& p) {
  if (!expect_char(p, '"')) return false;
  // Read through locals: to the compiler, a byte stored into the image might
  // be one of the parser's own.
  const unsigned char* const text = p.text;
  ProgramImage& image = p.image;
  const Slot slot = p.target;
  std::size_t at = p.position, count = 0;
  // The order of the tests is part of the syntax: closing quote, capacity,
  // line feed, escape. A value left open at the end reads the zeros behind
  // the text, at most capacity of them, all inside the slack.
  for (;; ++at) {
    unsigned char byte = text[at];
    if (byte == '"' || count == slot.capacity) break;
    if (byte == '\n') return refuse(p, make_error("Newline inside sting at line %d\n", p.line));
    if (byte == '\\') {
      byte = text[++at];
      if (byte != '"' && byte != '\\')
        return refuse(p, make_error("Bad escape sequence at line %d\n", p.line));
    }
    put_slot_byte(image, slot, count++, byte);
  }
  if (text[at] != '"') return refuse(p, make_error("String too long at line %d\n", p.line));
  p.position = at + 1;
  put_slot_byte(image, slot, count, 0);
  return refuse_marker(p, count);
}

}  // namespace

void terminate_settings(SettingsText& text, std::size_t loaded) {
  text.bytes[loaded < kLoadBound ? loaded : kLoadBound - 1] = 0;
}

void reset_slots(ProgramImage& image, const SlotTable& table) {
  // The two one-character defaults come first; every other one is a single
  // zero at its slot's first byte, so their order changes nothing, even where
  // a file lays slots over each other.
  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
    const char* preset = kSlots[slot].preset;
    store_text(image, table.slots[slot], reinterpret_cast<const unsigned char*>(preset),
               std::strlen(preset));
  }
}

// settings -> [ mark ] blanks { name blanks '=' blanks value ';' blanks } (zero byte)
// mark -> 0xEF 0xBB 0xBF   (the byte-order mark some editors put in front of
// UTF-8; only at the very start, and it counts no line)
Error parse_settings(const SettingsText& text, const SlotTable& table, ProgramImage& image) {
  reset_slots(image, table);
  Error error;
  Parser p{text.bytes, table, image, 0, 1, Slot{}, error};
  if (std::memcmp(text.bytes, "\xEF\xBB\xBF", 3) == 0) p.position = 3;
  for (;;) {
    skip_blanks(p);
    if (p.text[p.position] == 0) break;
    if (!parse_name(p)) break;
    skip_blanks(p);
    if (!expect_char(p, '=')) break;
    skip_blanks(p);
    if (!parse_value(p) || !expect_char(p, ';')) break;
  }
  return error;
}
