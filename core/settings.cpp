// The userdefs.cfg parser: one function per grammar rule over one reading state.
#include "core/settings.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

struct Parser {
  const unsigned char* text;  // the settings text and the zero slack behind it
  const SlotTable& table;
  ProgramImage& image;
  std::size_t position;   // next byte to look at; only moves forward
  int line;               // raised only by skip_blanks
  Slot target;            // the slot chosen by the last name
  Error& error;           // the first error; it ends the parse
  ParseNotes* notes;      // what a check is told, or nullptr
  std::size_t statement;  // the place of the statement being read, in notes
};

bool is_blank(unsigned char byte) {
  return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n';
}

// Records the error that `format` names, at the parser's line, as every
// message of the settings text gives it; false, for the rule to pass on.
__attribute__((format(printf, 2, 3))) bool syntax_error(Parser& p, const char* format, ...) {
  char message[64];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  p.error = make_error("%s at line %d", message, p.line);
  return false;
}

// blanks -> { ' ' | '\t' | '\r' | '\n' | comment }
// comment -> '//' { any byte but '\n' and zero } [ '\n' ]
// A zero byte ends a comment and stays unread; the line feed that ends one is
// passed as a blank, so lines are counted in this one place. A comment that
// runs on past a carriage return to a byte that is no blank is noted.
void skip_blanks(Parser& p) {
  for (;;) {
    unsigned char byte = p.text[p.position];
    if (is_blank(byte)) {
      if (byte == '\n') ++p.line;
      ++p.position;
    } else if (byte == '/' && p.text[p.position + 1] == '/') {
      while ((byte = p.text[p.position]) != '\n' && byte != 0 && byte != '\r') ++p.position;
      // From its first carriage return on, the rest of the comment is read
      // for a byte that is no blank.
      bool hidden = false;
      for (; (byte = p.text[p.position]) != '\n' && byte != 0; ++p.position)
        hidden = hidden || !is_blank(byte);
      if (hidden && p.notes != nullptr)
        p.notes->places[p.notes->count++] = {kNoSlot, p.line, false, false};
    } else {
      return;
    }
  }
}

// expected -> '=' | ';' | '"'   (the message names the byte expected, not the one found)
bool expect_char(Parser& p, char expected) {
  if (p.text[p.position++] != static_cast<unsigned char>(expected))
    return syntax_error(p, "Expected '%c'", expected);
  return true;
}

// name -> one of the names of the variables, such as 'USER_MOTD' row '_' variant
// A name is a prefix: whatever follows its fixed form is left for the next rule.
bool parse_name(Parser& p) {
  VariableName name = variable_at(p.text + p.position);
  if (name.slot == kNoSlot && name.name != nullptr)  // "Bad USER_MAP def", "Bad USER_MOTD def"
    return syntax_error(p, "Bad %.*s def", static_cast<int>(name.length), name.name);
  if (name.slot == kNoSlot) return syntax_error(p, "Unknown user var");
  if (p.notes != nullptr) {
    p.statement = p.notes->count++;
    p.notes->places[p.statement] = {name.slot, p.line, false, false};
    ++p.notes->statements;
  }
  p.target = p.table.slots[name.slot];
  p.position += name.length;
  return true;
}

// A value that holds a slot marker would move that slot on the next run; the
// first such marker is reported. The value's terminating zero, just stored,
// ends its characters.
bool refuse_marker(Parser& p, std::size_t length) {
  const unsigned char* value = p.image.bytes + p.target.offset;
  std::size_t marker = marker_in(value, length);
  if (marker < length) return syntax_error(p, "Reserved text \"%ctag\" in value", value[marker]);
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
  bool zero = false;
  // The order of the tests is part of the syntax: closing quote, capacity,
  // line feed, escape. A value left open at the end reads the zeros behind
  // the text, at most capacity of them, all inside the slack.
  for (;; ++at) {
    unsigned char byte = text[at];
    if (byte == '"' || count == slot.capacity) break;
    if (byte == '\n') return syntax_error(p, "Newline inside sting");
    if (byte == '\\') {
      byte = text[++at];
      if (byte != '"' && byte != '\\') return syntax_error(p, "Bad escape sequence");
    }
    zero = zero || byte == 0;
    put_slot_byte(image, slot, count++, byte);
  }
  if (text[at] != '"') return syntax_error(p, "String too long");
  p.position = at + 1;
  put_slot_byte(image, slot, count, 0);
  if (p.notes != nullptr) {
    ParseNotes::Place& statement = p.notes->places[p.statement];
    statement.zero = zero;
    statement.text = slot_byte(image, slot, 0) != 0;
  }
  return refuse_marker(p, count);
}

}  // namespace

std::size_t load_settings(SettingsText& text, const unsigned char* bytes, std::size_t count) {
  // The last byte of a full buffer gives way to the terminating zero.
  std::size_t kept = count < kLoadBound ? count : kLoadBound - 1;
  std::memset(text.bytes, 0, sizeof text.bytes);
  if (kept > 0) std::memcpy(text.bytes, bytes, kept);
  return kept;
}

void reset_slots(ProgramImage& image, const SlotTable& table) {
  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
    const char* text = kVariables[slot].default_text;
    store_text(image, table.slots[slot], reinterpret_cast<const unsigned char*>(text),
               std::strlen(text));
  }
}

// settings -> [ mark ] blanks { name blanks '=' blanks value ';' blanks } (zero byte)
// mark -> 0xEF 0xBB 0xBF   (the byte-order mark some editors put in front of
// UTF-8; only at the very start, and it counts no line)
Error parse_settings(const SettingsText& text, const SlotTable& table, ProgramImage& image,
                     ParseNotes* notes) {
  reset_slots(image, table);
  Error error;
  Parser p{text.bytes, table, image, 0, 1, Slot{}, error, notes, 0};
  if (std::memcmp(text.bytes, "\xEF\xBB\xBF", 3) == 0) p.position = 3;
  for (;;) {
    skip_blanks(p);
    if (p.text[p.position] == 0) break;
    if (!parse_name(p)) return error;
    skip_blanks(p);
    if (!expect_char(p, '=')) return error;
    skip_blanks(p);
    if (!parse_value(p) || !expect_char(p, ';')) return error;
  }
  if (notes != nullptr) {
    notes->line_count = slot_byte(image, table.slots[kLineCountIndex], 0);
    notes->end = p.position;
    notes->end_line = p.line;
  }
  return error;
}

bool text_behind(const SettingsText& text, std::size_t from, std::size_t seen) {
  for (std::size_t at = from; at < seen; ++at)
    if (text.bytes[at] != 0 && !is_blank(text.bytes[at])) return true;
  return false;
}

namespace {

// A statement NAME = "value"; with the value's `"` and `\` escaped.
void write_statement(SettingsBack& out, std::size_t index, const unsigned char* value,
                     std::size_t length) {
  auto put = [&out](const char* text) {
    while (*text != 0) out.text[out.length++] = *text++;
  };
  put(kVariables[index].name);
  put(" = \"");
  for (std::size_t i = 0; i < length; ++i) {
    if (value[i] == '"' || value[i] == '\\') out.text[out.length++] = '\\';
    out.text[out.length++] = static_cast<char>(value[i]);
  }
  put("\";\n");
  out.text[out.length] = 0;
}

}  // namespace

bool write_settings(const ProgramImage& image, const SlotTable& table, SettingsBack& out) {
  out.length = 0;
  out.text[0] = 0;
  if (overlapping_slots(table).first != kNoSlot) return false;
  for (std::size_t index = 0; index < kSlotCount; ++index) {
    const Slot& slot = table.slots[index];
    const unsigned char* value = image.bytes + slot.offset;
    std::size_t length = slot_length(image, slot);
    if (slot_byte(image, slot, length) != 0) return false;  // no zero
    // MAX_SUICIDES and the maps: a text a settings file can hold.
    if (index != kLineCountIndex && index < motd_index(1, 1) &&
        (std::memchr(value, '\n', length) != nullptr || marker_in(value, length) < length))
      return false;
  }
  MotdLines lines;
  if (!read_back_motd(image, table, lines)) return false;

  for (std::size_t index = 0; index < motd_index(1, 1); ++index) {
    const Slot& slot = table.slots[index];
    const unsigned char* value = image.bytes + slot.offset;
    std::size_t length = slot_length(image, slot);
    const char* fallback = kVariables[index].default_text;
    if (index == kLineCountIndex) {
      const unsigned char count = static_cast<unsigned char>('0' + lines.count);
      write_statement(out, index, &count, 1);
    } else if (length != std::strlen(fallback) || std::memcmp(value, fallback, length) != 0) {
      write_statement(out, index, value, length);
    }
  }
  for (int row = 1; row <= lines.count; ++row)
    for (int variant = 1; variant <= kMotdVariants; ++variant) {
      const Slot& holder = table.slots[lines.slots[row - 1][variant - 1]];
      std::size_t length = slot_length(image, holder) - 1;  // without its line feed
      if (length > 0)
        write_statement(out, motd_index(row, variant), image.bytes + holder.offset, length);
    }
  return true;
}
