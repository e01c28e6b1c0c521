// A slot's line as both programs list it: the head (variable, offset,
// capacity in columns) and the value quoted with its escapes.
#pragma once

#include <cstdio>
#include <string>

#include "progs_builder.h"

/// "USER_MAP3            1608 15  ": the variable, the offset and the capacity.
inline std::string slot_head(std::size_t slot, std::size_t offset) {
  char head[64];
  std::snprintf(head, sizeof head, "%-19s %5zu %2zu  ", kSlots[slot].variable, offset,
                kSlots[slot].capacity);
  return head;
}

/// The value of `slot` at `offset` of `bytes` as listed: between double
/// quotes, \" \\ \n and \xNN for the bytes that need them, " unterminated"
/// behind a full slot without its zero.
inline std::string shown_value(const Bytes& bytes, std::size_t slot, std::size_t offset) {
  std::string shown = "\"";
  std::size_t length = 0;
  while (length < kSlots[slot].capacity && bytes[offset + length] != 0) {
    unsigned char byte = bytes[offset + length++];
    char escaped[8];
    if (byte == '"' || byte == '\\')
      std::snprintf(escaped, sizeof escaped, "\\%c", byte);
    else if (byte == '\n')
      std::snprintf(escaped, sizeof escaped, "\\n");
    else if (byte >= 0x20 && byte <= 0x7E)
      std::snprintf(escaped, sizeof escaped, "%c", byte);
    else
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    shown += escaped;
  }
  shown += '"';
  if (bytes[offset + length] != 0) shown += " unterminated";
  return shown;
}
