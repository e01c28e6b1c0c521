// Writes the worst-case inputs of the benchmark into a directory: two
// progs.dat of 16384 bytes packed with occurrences of "tag", and three
// userdefs.cfg of 16383 bytes each. varnel completes a run on every one of them.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "core/image.h"
#include "progs_builder.h"

namespace {

// The most of userdefs.cfg that the tool keeps in front of the zero that ends
// the settings text; of progs.dat it reads kLoadBound bytes.
constexpr std::size_t kSettingsBound = kLoadBound - 1;

// Bytes of a slot and its marker.
std::size_t span_of(std::size_t slot) {
  return kDocumentedSlots[slot].holds + 1 + std::strlen(kDocumentedSlots[slot].marker);
}

// Occurrences of "tag" that name no slot (a wrong letter or case, no digits,
// digits out of range, a letter of the previous "tag"), and valid markers of
// every kind that later markers overrule. Each piece ends in a byte that no
// digit check reads as a digit, so pieces laid end to end keep their meaning.
const char* const kDecoys[] = {
    "xtag",   "Stag",   "otag",  "ptag", "qtag", "rtag", "ltagx", "mtag07", "mtag60", "mtag1_",
    "tagtag", "Mtag11", "Ltag3", "Ntag", "stag", "ntag", "ltag5", "mtag34", "mtag16", "ltag0",
};

// 16384 bytes: `pieces` laid end to end from the start, then the 42 slots end
// to end, each slot holding stale "tag" text before its marker. Later markers
// decide, so the slots at the end are the ones found.
Bytes crowded_progs(const std::vector<std::string>& pieces) {
  std::size_t slots_size = 0;
  for (std::size_t slot = 0; slot < kSlotsDocumented; ++slot) slots_size += span_of(slot);
  std::size_t slots_start = kLoadBound - slots_size;

  Bytes bytes = filler(kLoadBound, 11);
  std::string front;
  for (std::size_t i = 0; front.size() < slots_start; ++i) front += pieces[i % pieces.size()];
  front.resize(slots_start, 'x');
  lay_bytes(bytes, 0, front);

  std::size_t offset = slots_start;
  for (std::size_t slot = 0; slot < kSlotsDocumented; ++slot) {
    std::string stale;
    while (stale.size() < kDocumentedSlots[slot].holds + 1) stale += "tag";
    stale.resize(kDocumentedSlots[slot].holds + 1);
    lay_bytes(bytes, offset, stale);
    lay_marker(bytes, slot, offset);
    offset += span_of(slot);
  }
  return bytes;
}

// Fills `text` up to the settings bound with blanks.
std::string padded(std::string text) {
  text.resize(kSettingsBound, ' ');
  return text;
}

// As many short statements as fit, every variable in turn, with no blank
// between them; the line count last set is "5", so every row is moved.
std::string many_statements() {
  std::string text;
  for (std::size_t i = 0;; ++i) {
    const std::size_t slot = i % kSlotsDocumented;
    std::string value(1, slot == slot_of("NUM_USER_MOTD_LINES") ? '5' : char('0' + i % 10));
    if (map_of(slot) >= 0 || row_of(slot) > 0) value += std::to_string(i);
    std::string statement = std::string(kDocumentedSlots[slot].variable) + "=\"" + value + "\";";
    if (text.size() + statement.size() > kSettingsBound) break;
    text += statement;
  }
  return padded(text);
}

// Nothing but comment lines.
std::string only_comments() {
  std::string text;
  while (text.size() < kSettingsBound) text += "// a comment line of the kind operators keep\n";
  text.resize(kSettingsBound);
  return text;
}

// `size` characters of which every fourth is an escaped double quote or
// backslash, written as it stands between the double quotes of a value.
std::string escaped_value(std::size_t size) {
  std::string value;
  for (std::size_t i = 0; i < size; ++i) {
    if (i % 4 == 1)
      value += "\\\"";
    else if (i % 4 == 3)
      value += "\\\\";
    else
      value += char('a' + i % 26);
  }
  return value;
}

// Every variable at its full capacity, with escapes, the whole set over and
// over. With three lines in use, rows 1 to 3 hold 39 characters so that their
// line feed fits; rows 4 and 5 are discarded and hold the full 40.
std::string full_values() {
  std::string set;
  for (std::size_t slot = 0; slot < kSlotsDocumented; ++slot) {
    const std::size_t capacity = kDocumentedSlots[slot].holds;
    std::string value = slot == slot_of("MAX_SUICIDES")          ? "\\\\"
                        : slot == slot_of("NUM_USER_MOTD_LINES") ? "3"
                        : row_of(slot) > 0 && row_of(slot) <= 3  ? escaped_value(capacity - 1)
                                                                 : escaped_value(capacity);
    set += std::string(kDocumentedSlots[slot].variable) + " = \"" + value + "\";\n";
  }
  std::string text;
  while (text.size() + set.size() <= kSettingsBound) text += set;
  return padded(text);
}

bool write(const std::string& path, const std::string& text) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  return std::fclose(out) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_bench_inputs DIRECTORY\n");
    return 2;
  }
  std::string dir = argv[1];
  // Decoys and markers of every kind; and nothing but valid message markers,
  // each overruled by the last, every "tag" one the scan must take.
  Bytes dense = crowded_progs(std::vector<std::string>(std::begin(kDecoys), std::end(kDecoys)));
  Bytes markers = crowded_progs({"mtag34"});
  struct {
    const char* name;
    std::string text;
  } outputs[] = {
      {"dense_tags.dat", std::string(dense.begin(), dense.end())},
      {"dense_markers.dat", std::string(markers.begin(), markers.end())},
      {"many_statements.cfg", many_statements()},
      {"only_comments.cfg", only_comments()},
      {"full_values.cfg", full_values()},
  };
  for (const auto& output : outputs)
    if (!write(dir + "/" + output.name, output.text)) {
      std::fprintf(stderr, "make_bench_inputs: cannot write %s/%s\n", dir.c_str(), output.name);
      return 1;
    }
  return 0;
}
