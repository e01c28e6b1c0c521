// Writes the inputs of the golden game directories: progs.dat, userdefs.cfg
// and layout.txt, which lays out where the slots of that progs.dat lie.
//   make_golden_inputs SOURCE_DIR
// They were made once and are checked in; run it again only to add or change
// a directory, then record its outputs with tests/golden/record and read them.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "progs_builder.h"

namespace {

using std::string_literals::operator""s;  // texts with zero bytes inside

// One golden directory in memory. Each builder below returns one as a brace list in member order,
// so the order of the fields matters; markers comes last with an empty default because only
// missing_slot fills it.
struct Inputs {
  const char* name;
  // Each line must end in a newline: layout_of copies up to a newline and would drop a last line
  // without one.
  std::string about;  // the comment at the top of layout.txt
  Progs progs;
  std::string settings;
  std::map<std::string, std::string> markers = {};  // where another text stands behind a slot
};

// Binary mode keeps CR LF, 0x1A and lone LF bytes as they were built, on Windows too. The text is
// a std::string, so zero bytes in it are written like the others.
void write(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Every slot with its place, one a line, in the documented order.
std::string layout_of(const Inputs& inputs) {
  std::string text;
  std::size_t start = 0;
  // Puts "# " in front of each line, so "a\nb\n" becomes "# a\n# b\n". The condition itself stores
  // the newline's place in end, and start then steps past it.
  for (std::size_t end; (end = inputs.about.find('\n', start)) != std::string::npos;
       start = end + 1)
    text += "# " + inputs.about.substr(start, end - start) + "\n";
  text += "# variable             offset  holds  marker\n";
  for (std::size_t slot = 0; slot < kSlotsDocumented; ++slot) {
    // Columns, spaces, line end and terminator take 39 of the 96 bytes, which leaves 57 for the
    // marker. snprintf would cut a longer one and lose the line end with it.
    char line[96];
    const DocumentedSlot& documented = kDocumentedSlots[slot];
    // An entry in markers changes only what is printed here; the builder must lay the same text in
    // the bytes itself. The offset is where the slot was laid, so a slot whose marker was spoiled
    // is still listed.
    auto other = inputs.markers.find(documented.variable);
    std::snprintf(line, sizeof line, "%-20s %7zu %6zu  %s\n", documented.variable,
                  inputs.progs.offsets[slot], documented.holds,
                  other == inputs.markers.end() ? documented.marker : other->second.c_str());
    text += line;
  }
  return text;
}

// A value as userdefs.cfg writes it: quote and backslash escaped.
std::string in_quotes(const std::string& value) {
  // The value a"b comes out as "a\"b". Escapes make the written text longer than the value, so
  // length limits apply to the value and not to what stands in the file.
  std::string text = "\"";
  for (char byte : value) {
    if (byte == '"' || byte == '\\') text += '\\';
    text += byte;
  }
  return text + "\"";
}

Inputs sample(const std::string& source_dir) {
  std::ifstream in(source_dir + "/examples/userdefs.cfg", std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration. istreambuf_iterator takes raw bytes and skips no blanks, so the example file is
  // copied unchanged.
  std::string settings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return {"sample",
          "The sample game directory: the demo's progs.dat and examples/userdefs.cfg.\n"
          "progs.dat: 20000 bytes of filler without a \"t\"; the 42 slots one behind the\n"
          "other from offset 1500, 23 filler bytes between a marker and the next slot,\n"
          "each slot holding a stock text (\"2\", \"dm1\" .. \"dm10\", \"stock line <row>\").\n",
          sample_progs(), settings};
}

Inputs defaults() {
  // complete_progs is called only for its offsets. The markers are laid anew over plain 0xFF
  // bytes, so the slots hold neither stock text nor a zero byte.
  Progs progs = laid_progs(Bytes(3000, 0xFF), complete_progs(3000).offsets);
  return {"defaults",
          "An empty userdefs.cfg: every slot gets its default, the rows the help lines.\n"
          "progs.dat: 3000 bytes of 0xFF but for the 42 markers, slot bytes included;\n"
          "the slots one behind the other from offset 100, 5 bytes between a marker and\n"
          "the next slot.\n",
          progs, ""};
}

Inputs every_value() {
  Progs progs = complete_progs(4096, 100, 5, 1);
  lay_stock_texts(progs);
  // The position in this list is the slot number: 0 and 1 here, 2 to 11 the maps, 12 to 41 the
  // message lines. The order must match what slot_of returns, because set below uses it as an
  // index.
  std::vector<std::pair<std::string, std::string>> values = {{"MAX_SUICIDES", "9"},
                                                             {"NUM_USER_MOTD_LINES", "5"}};
  for (int map = 0; map < 10; ++map)
    values.push_back({map_variable(map), "dm" + std::to_string(map)});
  // Map n stands at 2 + n. With its escapes this value takes 18 bytes between the quotes, though
  // it counts as 15 characters.
  values[2 + 7].second = "the \"end\" \\ 1xy";  // 15 characters, three of them escapes
  values[2 + 8].second = "";
  values[2 + 9].second = "e1m9e1m9e1m9e1m";
  for (int row = 1; row <= 5; ++row)
    for (int variant = 1; variant <= 6; ++variant)
      values.push_back({motd_variable(row, variant),
                        "Row " + std::to_string(row) + " of variant " + std::to_string(variant)});
  // Replaces a value already in the list, so it may be called only after all 42 are pushed; before
  // that the index could lie past the end.
  auto set = [&](const std::string& variable, const std::string& value) {
    values[slot_of(variable)].second = value;
  };
  set("USER_MOTD1_1", std::string(39, '='));
  set("USER_MOTD2_3", "\x8e\xc8\xc5\xcc\xd0 \x0e high \x1a");
  set("USER_MOTD3_4", "");
  set("USER_MOTD4_5", " // = ; \t\r inside ");
  set("USER_MOTD5_6", "ab\0cd"s);
  // From here the text is joined from the list, so changes to values must come before this line.
  // 42 statements at three to a line make 14 full lines, and the last one (i = 41, 41 % 3 = 2)
  // still gets its line end.
  std::string settings = "// userdefs.cfg of the test server\r\n\r\n";
  for (std::size_t i = 0; i < values.size(); ++i)
    settings += values[i].first + " = " + in_quotes(values[i].second) + ";" +
                (i % 3 == 2 ? "  // three to a line\r\n" : " ");
  return {"every-value",
          "Every variable set, five lines shown: escapes, bytes with bit 7 set, empty\n"
          "values, a zero byte inside a value, 39-character lines, CR LF line ends.\n"
          "progs.dat: 4096 bytes of filler without a \"t\"; the 42 slots one behind the\n"
          "other from offset 100, 5 filler bytes between a marker and the next slot,\n"
          "each slot holding a stock text.\n",
          progs, settings};
}

Inputs one_line() {
  // With a step of 60 from 60, the last slot, number 41, lies at 60 and slot 0, MAX_SUICIDES, at
  // 60 + 41 * 60 = 2520.
  Progs progs = laid_progs(filler(4096, 7), reversed_offsets(60, 60));
  lay_bytes(progs.bytes, 0, "ntag");  // too near the start to name a slot
  // A second marker of MAX_SUICIDES whose "g" is the file's last byte decides.
  progs.offsets[slot_of("MAX_SUICIDES")] = 4090;
  // The slot takes 2 bytes, 4090 and 4091, so its four-letter marker fills 4092 to 4095, the end
  // of the file. The offset is changed as well, since layout_of prints it, and before the stock
  // texts are laid. The marker behind 2520 stays in the bytes.
  lay_marker(progs.bytes, slot_of("MAX_SUICIDES"), 4090);
  lay_stock_texts(progs);
  std::string settings =
      "MAX_SUICIDES = \"7\";\n"
      "NUM_USER_MOTD_LINES = \"1\";\n"
      "USER_MAP0 = \"dm1\";\n"
      "USER_MAP9 = \"abcdefghijklmno\";\n"
      "USER_MOTD1_1 = \"" +
      std::string(39, 'z') +
      "\";\n"
      "USER_MOTD1_4 = \"one\";\n"
      "USER_MOTD2_4 = \"lost: row 2 is not shown\";\n"
      "USER_MOTD3_2 = \"" +
      std::string(40, 'x') + "\";\n";
  return {"one-line",
          "One line shown, markers in reverse order, a later marker deciding.\n"
          "progs.dat: 4096 bytes of filler without a \"t\"; the slots in reverse order,\n"
          "USER_MOTD5_6 at 60 and each slot before it 60 bytes further on; \"ntag\" at\n"
          "offset 0, too near the start to name a slot; MAX_SUICIDES's first marker\n"
          "behind 2520, and a second \"stag\" whose \"g\" is the file's last byte, which\n"
          "decides: MAX_SUICIDES lies at 4090. Each slot holds a stock text.\n",
          progs, settings};
}

Inputs two_lines() {
  Progs progs = complete_progs(4096, 100, 5, 2);
  std::string settings =
      "\xEF\xBB\xBF// maps and lines, saved with a byte-order mark and CR LF line ends\r\n"
      "// \xFF\xFF in a comment\r\n"
      "MAX_SUICIDES = \"\";\r\n"
      "USER_MAP1 = \"abcdef\";\r\n"
      "USER_MAP1 = \"xy\";     // the later value wins\r\n"
      "USER_MAP3 = \"a\xFFz\";\r\n"
      "NUM_USER_MOTD_LINES = \"2\";\r\n"
      "USER_MOTD1_1 = \"Welcome\";\r\n"
      "USER_MOTD2_1 = \"Have fun\";\r\n"
      "USER_MOTD3_1 = \"dropped\";\r\n"
      "USER_MOTD1_2 = \"Welcome, \\\"guest\\\"\";\r\n"
      "USER_MOTD2_2 = \"a \\\\ b\";\r\n"
      "USER_MOTD1_3 = \"only in 3\";\r\n"
      "USER_MOTD1_5 = \"caf\xE9\";\r\n";
  return {"two-lines",
          "Two lines shown, from a file with a byte-order mark, CR LF line ends, 0xFF\n"
          "bytes, escapes and a variable set twice.\n"
          "progs.dat: 4096 bytes of filler without a \"t\"; the 42 slots one behind the\n"
          "other from offset 100, 5 filler bytes between a marker and the next slot.\n",
          progs, settings};
}

Inputs three_lines() {
  Progs progs = complete_progs(2048, 0, 0, 3);
  // Both texts fill their slots exactly, 2 and 16 bytes. With no gap between slot and marker, one
  // more character would overwrite the marker's first letter.
  lay_bytes(progs.bytes, progs.offset_of("MAX_SUICIDES"), "3X");             // full, no zero
  lay_bytes(progs.bytes, progs.offset_of("USER_MAP0"), "abcdefghijklmnoX");  // full, no zero
  std::string settings =
      "NUM_USER_MOTD_LINES = \"3\";\n"
      "USER_MAP0 = \"abcdefghijklmno\";  // the same characters: the run only ends them\n"
      "USER_MOTD3_2 = \"" +
      std::string(39, 'z') +
      "\";\n"
      "USER_MOTD1_3 = \"caf\xE9 \\\\ bar\";\n"
      "USER_MOTD2_5 = \"short\";\n";
  return {"three-lines",
          "Three lines shown; slots that hold no zero byte, which the run ends.\n"
          "progs.dat: 2048 bytes of filler without a \"t\"; the 42 slots one behind the\n"
          "other from offset 0, each right behind the previous marker; MAX_SUICIDES\n"
          "holds \"3X\" and USER_MAP0 \"abcdefghijklmnoX\", both without a zero.\n",
          progs, settings};
}

Inputs four_lines() {
  Progs progs = control_progs("\r\n\x1A\xFF\n");  // what a text-mode stream would change
  std::string settings =
      "// control bytes stay data\r\n"
      "MAX_SUICIDES = \"\xFF\";\r\n"
      "USER_MAP3 = \"a\x1A\xFF\r\";\r\n"
      "USER_MOTD1_1 = \"\xFF\x1A\rx\";\r\n"
      "USER_MOTD2_1 = \"second\";\r\n"
      "USER_MOTD3_1 = \"third\";\r\n"
      "USER_MOTD4_1 = \"fourth\";\r\n"
      "USER_MOTD4_6 = \"fourth of six\";\r\n"
      "NUM_USER_MOTD_LINES = \"4\";\r\n"
      "// the rest runs past the 16383 bytes read: ";
  // Stretches the comment just begun with x to 16394 bytes, so the end of the 16383 bytes read
  // falls inside it. The text so far must stay shorter than that, or resize would cut it.
  settings.resize(16384 + 10, 'x');
  // Starts at offset 16394, so it is never read; a reader that went further would meet a line that
  // is no statement. The y bytes then pad the file from 16413 to 20000.
  settings += "\r\nnot a statement\r\n";
  settings.resize(20000, 'y');
  return {"four-lines",
          "Four lines shown; CR LF, 0x1A and 0xFF in both files; a userdefs.cfg of\n"
          "20000 bytes whose last comment runs past the 16383 bytes that are read.\n"
          "progs.dat: 16484 bytes of filler without a \"t\"; the 42 slots one behind the\n"
          "other from offset 100, 5 bytes between a marker and the next slot; the bytes\n"
          "CR LF 0x1A 0xFF LF at offset 0, in front of every slot, in the last bytes of\n"
          "every map and message slot, and at 16394, past the 16384 bytes read.\n",
          progs, settings};
}

Inputs bad_settings() {
  Progs progs = complete_progs(4096, 100, 5, 4);
  lay_stock_texts(progs);
  return {"bad-settings",
          "A settings error: a blank between the closing quote and the semicolon.\n"
          "progs.dat: 4096 bytes of filler without a \"t\"; the 42 slots one behind the\n"
          "other from offset 100, 5 filler bytes between a marker and the next slot,\n"
          "each slot holding a stock text.\n",
          progs,
          "// the semicolon must follow the closing quote at once\n"
          "MAX_SUICIDES = \"5\";\n"
          "USER_MAP1 = \"dm1\";\n"
          "\n"
          "USER_MAP2 = \"dm2\" ;\n"
          "USER_MAP3 = \"dm3\";\n"};
}

Inputs missing_slot() {
  Progs progs = complete_progs(4096, 100, 5, 5);
  const std::size_t last = slot_of("USER_MOTD5_6"), map1 = slot_of("USER_MAP1");
  // The marker begins right behind the slot, 41 bytes on for a message line and 16 for a map. Each
  // replacement is as long as the marker it overwrites, so no other byte changes. Both texts are
  // repeated in the markers map below for layout.txt.
  lay_bytes(progs.bytes, progs.offsets[last] + 41, "mtag57");  // variant 7 names no slot
  lay_bytes(progs.bytes, progs.offsets[map1] + 16, "Xtag1");   // no letter
  lay_bytes(progs.bytes, 4092, "ltag");                        // no room for its digit
  lay_stock_texts(progs);
  return {"missing-slot",
          "A progs.dat that lacks two slots: the version message.\n"
          "progs.dat: 4096 bytes of filler without a \"t\"; the 42 slots one behind the\n"
          "other from offset 100, 5 filler bytes between a marker and the next slot; but\n"
          "the marker of USER_MOTD5_6 reads \"mtag57\", that of USER_MAP1 \"Xtag1\", and\n"
          "the \"ltag\" whose \"g\" is the file's last byte has no room for its digit:\n"
          "neither slot is found. Each slot holds a stock text.\n",
          progs,
          "USER_MAP1 = \"dm1\";\nNUM_USER_MOTD_LINES = \"1\";\n",
          {{"USER_MAP1", "Xtag1"}, {"USER_MOTD5_6", "mtag57"}}};
}

Inputs markers_moved() {
  Progs progs = complete_progs(4096, 100, 5, 6);
  // Changes the last of the 5 filler bytes before the slot, so no real marker is touched. Only
  // when the run stores "tag5 arena" do the bytes read "ltag5", which would place USER_MAP5 17
  // bytes before USER_MAP9. That lies behind the real slot, and the later marker decides.
  progs.bytes[progs.offset_of("USER_MAP9") - 1] = 'l';
  return {"markers-moved",
          "A value that would make a marker: \"tag5\" right behind the server's \"l\" in\n"
          "front of USER_MAP9 reads as a marker of USER_MAP5 above the real one.\n"
          "progs.dat: 4096 bytes of filler without a \"t\"; the 42 slots one behind the\n"
          "other from offset 100, 5 filler bytes between a marker and the next slot; the\n"
          "byte in front of USER_MAP9 is \"l\".\n",
          progs, "USER_MAP5 = \"e1m5\";\nUSER_MAP9 = \"tag5 arena\";\n"};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_golden_inputs SOURCE_DIR\n");
    return 2;
  }
  const std::string source = argv[1];
  // A new directory needs its builder added here. The whole array is built before the first file
  // is written.
  const Inputs all[] = {sample(source), defaults(),     every_value(), one_line(),
                        two_lines(),    three_lines(),  four_lines(),  bad_settings(),
                        missing_slot(), markers_moved()};
  for (const Inputs& inputs : all) {
    std::filesystem::path dir = std::filesystem::path(source) / "tests/golden" / inputs.name;
    std::filesystem::create_directories(dir);
    // Built from a range and not from a pointer, so zero bytes do not end the string.
    write(dir / "progs.dat", std::string(inputs.progs.bytes.begin(), inputs.progs.bytes.end()));
    write(dir / "userdefs.cfg", inputs.settings);
    write(dir / "layout.txt", layout_of(inputs));
  }
  return 0;
}
