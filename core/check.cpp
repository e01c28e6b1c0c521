// The check's own image, and the judgement of what a check warns of.
#include "core/check.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/fill.h"

namespace {

// The slots, each with its marker and a zero on either side.
constexpr std::size_t kApartSize = [] {
  std::size_t size = 1;
  for (const Variable& variable : kVariables) {
    std::size_t length = 0;
    while (variable.marker[length] != 0) ++length;
    size += variable.capacity + 1 + length + 1;
  }
  return size;
}();
static_assert(kApartSize <= kLoadBound, "the slots laid apart fit the image");

// A zero in front of every slot and behind every marker: no value, whatever it
// begins or ends with, makes a marker with the bytes around its slot, and no
// marker reads a value's bytes as its digits. So after any values the slots
// are found where they were laid, the layout check at the end of the run's
// steps always passes here, and every error is one of the settings.
void lay_slots_apart(ProgramImage& image) {
  std::memset(image.bytes, 0, sizeof image.bytes);
  std::size_t at = 1;
  for (const Variable& variable : kVariables) {
    at += variable.capacity + 1;
    std::size_t length = std::strlen(variable.marker);
    std::memcpy(image.bytes + at, variable.marker, length);
    at += length + 1;
  }
  image.count = kApartSize;
}

// Adds the warning that `format` gives, and its line feed.
__attribute__((format(printf, 2, 3))) void add(Warnings& warnings, const char* format, ...) {
  char* line = warnings.text + warnings.length;
  va_list args;
  va_start(args, format);
  format_cut(line, kWarningMost, format, args);
  va_end(args);
  warnings.length += std::strlen(line);
  warnings.text[warnings.length++] = '\n';
  warnings.text[warnings.length] = 0;
}

// True when some byte of the text from `from` to its end is neither a blank
// nor zero: settings behind the zero byte at which a parse ended.
bool text_behind(const SettingsText& text, std::size_t from) {
  for (std::size_t at = from; at < text.length; ++at) {
    unsigned char byte = text.bytes[at];
    if (byte != 0 && byte != ' ' && byte != '\t' && byte != '\r' && byte != '\n') return true;
  }
  return false;
}

// What a run of the parsed text does quietly, from what the parse noted.
void warn_of_quiet_losses(const SettingsText& text, const ParseNotes& notes, Warnings& warnings) {
  bool set[kSlotCount] = {};
  for (std::size_t i = 0; i < notes.count; ++i) {
    const ParseNotes::Place& place = notes.places[i];
    if (place.comment) {
      add(warnings,
          "has a comment at line %d that runs on past a carriage return; what follows it up to "
          "the next line feed is not read",
          place.line);
      continue;
    }
    const char* variable = kVariables[place.slot].name;
    if (set[place.slot]) add(warnings, "sets %s again at line %d", variable, place.line);
    set[place.slot] = true;
    if (place.zero_inside)
      add(warnings,
          "sets %s at line %d to a value with a zero byte; the server reads only what comes "
          "before it",
          variable, place.line);
    // The count is "0" to "5" here: any other has failed the check.
    if (place.read_as_text && motd_row(place.slot) > notes.line_count - '0')
      add(warnings,
          "sets %s at line %d, but NUM_USER_MOTD_LINES is \"%c\": a run leaves that line out",
          variable, place.line, notes.line_count);
  }
  if (text_behind(text, notes.end + 1))
    add(warnings, "has a zero byte at line %d; nothing behind it is read", notes.end_line);
  if (notes.statements == 0) add(warnings, "sets no variable; a run gives every slot its default");
}

}  // namespace

Error check_settings(const SettingsText& text, CheckImage& check, Warnings& warnings) {
  warnings.length = 0;
  warnings.text[0] = 0;
  if (text.cut) add(warnings, "is longer than 16383 bytes; the rest is not read");
  lay_slots_apart(check.image);
  locate_slots(check.image, check.table);
  check.notes = {};
  if (Error error = fill_slots(text, check.table, check.image, &check.notes)) return error;
  warn_of_quiet_losses(text, check.notes, warnings);
  return {};
}
