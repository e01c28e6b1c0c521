// The userdefs.cfg parser: one function per grammar rule over one reading state.
#include "core/settings.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

struct Parser {
  const unsigned char* text;  // the settings text and the zero slack behind it
  std::size_t length;         // of the file's bytes in the text
  bool cut;                   // the file held more than the text
  const SlotTable& table;
  ProgramImage& image;
  std::size_t position;   // next byte to look at; only moves forward
  int line;               // raised only by skip_blanks
  std::size_t variable;   // the variable chosen by the last name
  Slot target;            // and its slot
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

// Gives the error just recorded the explanation that `format` gives, at the
// parser's line; false, for the rule to pass on.
__attribute__((format(printf, 2, 3))) bool explained(Parser& p, const char* format, ...) {
  p.error.line = p.line;
  va_list args;
  va_start(args, format);
  format_cut(p.error.why, sizeof p.error.why, format, args);
  va_end(args);
  return false;
}

// The byte at `at` as an explanation names what was found there.
struct Found {
  char text[sizeof(Shown) + 2];
};
Found found_at(const Parser& p, std::size_t at) {
  unsigned char byte = p.text[at];
  Found found{};
  if (at >= p.length)
    std::strcpy(found.text, p.cut ? "the end of the 16383 bytes read" : "the end of the file");
  else if (byte == ' ' || byte == '\t')
    std::strcpy(found.text, "a blank");
  else if (byte == '\n')
    std::strcpy(found.text, "a line feed");
  else if (byte == '\r')
    std::strcpy(found.text, "a carriage return");
  else
    std::snprintf(found.text, sizeof found.text, "\"%s\"", shown(p.text + at, 1).text);
  return found;
}

// What a statement that names no variable begins with: at least one byte, up
// to a blank, "=", ";" or a zero byte, at most kShownMost of them, "..."
// behind them when there are more.
struct Word {
  char text[sizeof(Shown) + 3];
};
Word word_at(const Parser& p) {
  const unsigned char* from = p.text + p.position;
  std::size_t length = 0;
  while (length <= kShownMost && from[length] != 0 && !is_blank(from[length]) &&
         from[length] != '=' && from[length] != ';')
    ++length;
  if (length == 0) length = 1;
  Word word{};
  std::snprintf(word.text, sizeof word.text, "%s%s", shown(from, length).text,
                length > kShownMost ? "..." : "");
  return word;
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
      if (hidden && p.notes != nullptr) {
        ParseNotes::Place& comment = p.notes->places[p.notes->count++];
        comment = {};
        comment.comment = true;
        comment.line = p.line;
      }
    } else {
      return;
    }
  }
}

// What each expected byte ends or opens, for the explanation.
const char* role_of(char expected) {
  if (expected == '=') return "= after %s";
  if (expected == '"') return "\" to open the value of %s";
  return "; right after the closing \" of %s's value";
}

// expected -> '=' | ';' | '"'   (the message names the byte expected, not the one found)
bool expect_char(Parser& p, char expected) {
  std::size_t at = p.position++;
  if (p.text[at] == static_cast<unsigned char>(expected)) return true;
  char role[64];
  std::snprintf(role, sizeof role, role_of(expected), kVariables[p.variable].name);
  syntax_error(p, "Expected '%c'", expected);
  return explained(p, "expected %s, found %s", role, found_at(p, at).text);
}

// name -> one of the names of the variables, such as 'USER_MOTD' row '_' variant
// A name is a prefix: whatever follows its fixed form is left for the next rule.
bool parse_name(Parser& p) {
  VariableName name = variable_at(p.text + p.position);
  if (name.slot == kNoSlot && name.name != nullptr) {  // "Bad USER_MAP def", "Bad USER_MOTD def"
    syntax_error(p, "Bad %.*s def", static_cast<int>(name.length), name.name);
    if (std::strncmp(name.name, "USER_MAP", name.length) == 0)
      return explained(p, "\"%s\" is no map: the maps are USER_MAP0 to USER_MAP9", word_at(p).text);
    return explained(p,
                     "\"%s\" is no message line: they are USER_MOTD1_1 to USER_MOTD5_6, row 1 "
                     "to 5 and variant 1 to 6",
                     word_at(p).text);
  }
  if (name.slot == kNoSlot) {
    unsigned char first = p.text[p.position];
    syntax_error(p, "Unknown user var");
    return explained(p,
                     "\"%s\" is no variable: a statement begins with MAX_SUICIDES, "
                     "NUM_USER_MOTD_LINES, USER_MAP0 to USER_MAP9 or USER_MOTD1_1 to "
                     "USER_MOTD5_6%s",
                     word_at(p).text,
                     first == '#' || first == '/' ? ", and a comment with //" : "");
  }
  if (p.notes != nullptr) {
    p.statement = p.notes->count++;
    ParseNotes::Place& statement = p.notes->places[p.statement];
    statement = {};
    statement.slot = name.slot;
    statement.line = p.line;
    p.notes->set_at[name.slot] = p.line;
    ++p.notes->statements;
  }
  p.variable = name.slot;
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
  if (marker == length) return true;
  syntax_error(p, "Reserved text \"%ctag\" in value", value[marker]);
  const Variable& named = kVariables[slot_named_by(value + marker + 1)];
  return explained(p,
                   "the value of %s holds \"%s\", which marks the slot of %s in progs.dat: "
                   "reword it",
                   kVariables[p.variable].name, named.marker, named.name);
}

// value -> '"' { character | '\"' | '\\' } '"'   (at most capacity characters)
bool parse_value(Parser& p) {
  if (!expect_char(p, '"')) return false;
  const char* variable = kVariables[p.variable].name;
  std::size_t at = p.position, count = 0;
  bool zero = false;
  // The order of the tests is part of the syntax: closing quote, capacity,
  // line feed, escape. A value left open at the end reads the zeros behind
  // the text, at most capacity of them, all inside the slack.
  for (;; ++at) {
    unsigned char byte = p.text[at];
    if (byte == '"' || count == p.target.capacity) break;
    if (byte == '\n') {
      syntax_error(p, "Newline inside sting");
      return explained(p,
                       "the value of %s is not closed on its line: a value ends on the line it "
                       "begins, closed by \"",
                       variable);
    }
    if (byte == '\\') {
      byte = p.text[++at];
      if (byte != '"' && byte != '\\') {
        syntax_error(p, "Bad escape sequence");
        return explained(
            p, "the value of %s holds \"%s\": only \\\" (for \") and \\\\ (for \\) are escapes",
            variable, shown(p.text + at - 1, at < p.length ? 2 : 1).text);
      }
    }
    zero = zero || byte == 0;
    put_slot_byte(p.image, p.target, count++, byte);
  }
  if (p.text[at] != '"') {
    syntax_error(p, "String too long");
    if (at >= p.length)
      return explained(p, "the value of %s is not closed: %s inside it", variable,
                       p.cut ? "the 16383 bytes read end" : "the file ends");
    return explained(p, "%s holds at most %zu character%s, and its value has more", variable,
                     p.target.capacity, p.target.capacity == 1 ? "" : "s");
  }
  p.position = at + 1;
  put_slot_byte(p.image, p.target, count, 0);
  if (p.notes != nullptr) {
    ParseNotes::Place& statement = p.notes->places[p.statement];
    statement.zero_inside = zero;
    statement.read_as_text = slot_byte(p.image, p.target, 0) != 0;
  }
  return refuse_marker(p, count);
}

}  // namespace

void load_settings(SettingsText& text, const unsigned char* bytes, std::size_t count) {
  // The last byte of a full buffer gives way to the terminating zero.
  std::size_t kept = count < kLoadBound ? count : kLoadBound - 1;
  std::memset(text.bytes, 0, sizeof text.bytes);
  if (kept > 0) std::memcpy(text.bytes, bytes, kept);
  text.length = kept;
  text.cut = count >= kLoadBound;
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
  Error error{};
  Parser p{text.bytes, text.length, text.cut, table, image, 0, 1, 0, Slot{}, error, notes, 0};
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
