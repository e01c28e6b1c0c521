// Writes the seed corpus of both fuzz targets from the image builder and the
// sample userdefs.cfg: make_corpus SAMPLE_CFG CORPUS_DIR. Run once; its output
// is committed, and the fuzzers grow copies of it, never the committed files.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "progs_builder.h"

namespace {

// Binary mode keeps the "\r\n" pairs, zero bytes and high bytes of the seeds exactly as built, and
// truncation lets a repeated run replace a seed instead of leaving an old tail behind a shorter
// one.
void write(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The copy goes by the string's length, so a zero byte inside the text is carried over like any
// other character.
Bytes text_bytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A run input: the length of progs.dat in two bytes, progs.dat, userdefs.cfg.
Bytes run_input(const Bytes& progs, const std::string& userdefs) {
  // Low byte first, as the run target reads it back: 1700 bytes is 0x06A4, stored as A4 06. Two
  // bytes can give a length of at most 65535.
  Bytes input{static_cast<unsigned char>(progs.size() & 0xFF),
              static_cast<unsigned char>(progs.size() >> 8)};
  input.insert(input.end(), progs.begin(), progs.end());
  input.insert(input.end(), userdefs.begin(), userdefs.end());
  return input;
}

// Sets the count to 5 so that all five message rows are in use, then gives a value to each map and
// message line found by walking the slot list.
std::string every_variable() {
  std::string text = "NUM_USER_MOTD_LINES = \"5\";\nMAX_SUICIDES = \"9\";\n";
  for (std::size_t slot = 0; slot < kSlotsDocumented; ++slot) {
    const std::string variable = kDocumentedSlots[slot].variable;
    // Maps are numbered from 0 and rows from 1, hence the two different comparisons.
    if (map_of(slot) >= 0) text += variable + " = \"map name of 15\";\n";
    if (row_of(slot) > 0)
      text += variable + " = \"line " + std::to_string(row_of(slot)) +
              std::to_string(variant_of(slot)) + " of a message, 39 chars long\";\n";
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_corpus SAMPLE_CFG CORPUS_DIR\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string sample((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::path settings_dir = std::filesystem::path(argv[2]) / "settings";
  std::filesystem::path run_dir = std::filesystem::path(argv[2]) / "run";
  // An output stream creates no directories, so both must exist before the first write; one that
  // is already there is no error.
  std::filesystem::create_directories(settings_dir);
  std::filesystem::create_directories(run_dir);

  // Each name becomes a file name, so a repeated name would overwrite the earlier seed.
  // "zero_byte" passes a length because the bare literal would end at its zero, after 19
  // characters. "too_long" has 16 characters for a slot of 15; "forty_characters" fills its slot
  // of 40 and leaves no room for the line feed.
  const std::vector<std::pair<const char*, std::string>> texts = {
      {"sample", sample},
      {"empty", ""},
      {"blanks_and_comments", "// a comment\r\n\t \n// the last line has no line feed"},
      {"every_variable", every_variable()},
      {"help_line", "NUM_USER_MOTD_LINES = \"0\"; USER_MOTD1_1 = \"dropped\";"},
      {"three_lines",
       "NUM_USER_MOTD_LINES=\"3\";USER_MOTD1_2=\"a\";USER_MOTD2_2=\"b\";USER_MOTD3_2=\"c\";"},
      {"four_lines", "NUM_USER_MOTD_LINES = \"4\";\nUSER_MOTD4_6 = \"\\\"quoted\\\" \\\\\";\n"},
      {"spread_over_lines", "USER_MAP9\n// name first\n=\n\n\"e1m1\";\r\n"},
      {"zero_byte", std::string("USER_MAP0 = \"dm1\";\n\0USER_MAP1 = \"x\";", 33)},
      {"unknown_variable", "MAX_SUICIDES = \"1\";\n#USER_MAP0 = \"x\";"},
      {"bad_motd_name", "USER_MOTD6_1 = \"x\";"},
      {"bad_map_name", "USER_MAP = \"x\";"},
      {"expected_semicolon", "USER_MAP1 = \"x\" ;"},
      {"newline_in_value", "USER_MOTD2_3 = \"broken\nline\";"},
      {"bad_escape", "USER_MAP2 = \"a\\nb\";"},
      {"too_long", "USER_MAP3 = \"sixteen chars xx\";"},
      {"unclosed", "USER_MOTD1_1 = \"never closed"},
      {"reserved_marker", "USER_MOTD1_4 = \"Welcome backstage\";"},
      {"bad_count", "NUM_USER_MOTD_LINES = \"6\";"},
      {"forty_characters",
       "NUM_USER_MOTD_LINES = \"1\";\nUSER_MOTD1_5 = \"exactly forty characters long, this "
       "line\";"},
      {"tag_behind_letter", "USER_MAP3 = \"tag\"; USER_MOTD1_1 = \"tag7\";"},
      {"byte_order_mark",
       "\xEF\xBB\xBF// saved by an editor that marks UTF-8\r\nUSER_MAP1 = \"dm1\";\r\n"},
  };
  // No length prefix here: the settings target takes its whole input as userdefs.cfg.
  for (const auto& [name, text] : texts) write(settings_dir / name, text_bytes(text));

  Progs compact = complete_progs(1700, 2, 0, 3);
  Progs fixture = complete_progs();
  Progs stock = complete_progs(2100, 40, 7, 5);
  lay_stock_texts(stock);
  Progs doubled = complete_progs(2200, 20, 2, 9);
  // Two slots get a further marker. The scan overwrites a slot's entry at each valid marker, so
  // the highest one decides where the slot lies.
  lay_marker(doubled.bytes, slot_of("MAX_SUICIDES"), 2000);
  lay_marker(doubled.bytes, slot_of("USER_MOTD2_5"), 2100);
  Bytes reversed = laid_progs(filler(2200, 4), reversed_offsets(45, 50)).bytes;
  // These markers stand too close to the start to have a slot in front of them. "tag" must begin
  // at least capacity + 2 bytes in: it begins at 1 where 3 is needed, at 11 where 17 is, and at 21
  // where 42 is, so the scan passes over all three.
  Progs near_start = complete_progs(1800, 60, 1, 6);
  lay_bytes(near_start.bytes, 0, "stag");
  lay_bytes(near_start.bytes, 10, "ltag1");
  lay_bytes(near_start.bytes, 20, "mtag11");

  // "missing_slot" loses one marker and so leads to the version message. "empty_image" starts with
  // the length 00 00, which leaves everything behind it as userdefs.cfg.
  const std::vector<std::pair<const char*, Bytes>> runs = {
      {"compact_sample", run_input(compact.bytes, sample)},
      {"compact_every_variable", run_input(compact.bytes, every_variable())},
      {"fixture_empty", run_input(fixture.bytes, "")},
      {"stock_help_line", run_input(stock.bytes, "NUM_USER_MOTD_LINES = \"0\";")},
      {"stock_five_lines",
       run_input(stock.bytes, "NUM_USER_MOTD_LINES = \"5\"; USER_MOTD5_6=\"z\";")},
      {"doubled_markers", run_input(doubled.bytes, sample)},
      {"reversed_markers", run_input(reversed, "USER_MOTD5_6 = \"last\";")},
      {"markers_near_start", run_input(near_start.bytes, sample)},
      {"missing_slot", run_input(without(compact.bytes, "mtag56"), sample)},
      {"tag_behind_letter", run_input(compact.bytes, "USER_MAP0 = \"tag\";")},
      {"no_marker", run_input(Bytes(300, 0xFF), "")},
      {"empty_image", run_input({}, sample)},
  };
  for (const auto& [name, input] : runs) write(run_dir / name, input);
  return 0;
}
