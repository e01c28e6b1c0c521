// Writing back the settings of a patched progs.dat, after checking that a run
// can have left its slots so.
#include "core/settings_back.h"

#include <cstring>

#include "core/motd.h"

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
}

}  // namespace

namespace {

// The refusal of `file` when the slot `index` holds no value a run can have
// stored in it, explained by the slot and why; no error when it holds one.
Error unsound_slot(const ProgramImage& image, const SlotTable& table, std::size_t index,
                   const char* file) {
  const Slot& slot = table.slots[index];
  const unsigned char* value = image.bytes + slot.offset;
  std::size_t length = slot_length(image, slot);
  const char* variable = kVariables[index].name;
  Error error = make_error("The slots of %s are not laid out as a run leaves them", file);
  if (slot_byte(image, slot, length) != 0) {
    explain(error, "%s holds no zero byte in its %zu bytes", variable, slot.capacity + 1);
    return error;
  }
  // MAX_SUICIDES and the maps: a text a settings file can hold.
  if (index == kLineCountIndex || index >= motd_index(1, 1)) return {};
  if (std::memchr(value, '\n', length) != nullptr) {
    explain(error, "%s holds a line feed, which a value in userdefs.cfg cannot hold", variable);
    return error;
  }
  std::size_t marker = marker_in(value, length);
  if (marker == length) return {};
  explain(error, "%s holds \"%s\", text that reads as the marker of a slot", variable,
          kVariables[slot_named_by(value + marker + 1)].marker);
  return error;
}

}  // namespace

Error write_settings(const ProgramImage& image, const SlotTable& table, const char* file,
                     SettingsBack& out) {
  out.length = 0;
  for (std::size_t index = 0; index < kSlotCount; ++index)
    if (Error error = unsound_slot(image, table, index, file)) return error;
  MotdLines lines;
  if (!read_back_motd(image, table, lines)) {
    Error error = make_error("The slots of %s are not laid out as a run leaves them", file);
    const Slot& count = table.slots[kLineCountIndex];
    explain(error,
            "the message rows fit no layout a run leaves, with NUM_USER_MOTD_LINES "
            "holding \"%s\"",
            shown(image.bytes + count.offset, slot_length(image, count)).text);
    return error;
  }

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
  return {};
}
