// The slot table held to what the operator's documents say the slots are:
// the Variables table and the list of markers in README.md, the table in the
// varnel manual page and the one in the sample userdefs.cfg. A mismatch names
// the document, the slot and what each side says, so that a change to the
// table (or to a document) is caught where it was made.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/variables.h"
#include "run_tool.h"

namespace {

// One line of a document's list: a variable or a range of them ("USER_MAP0 to
// USER_MAP9"), their markers likewise, and, where the document gives them,
// the characters each holds and the default ("" for empty).
struct Listed {
  std::string variables, markers;
  std::optional<std::size_t> holds;
  std::optional<std::string> default_value;
};

// The names a range stands for: "A to B", A and B alike but for their
// digits, runs every digit from A's to B's, the last one fastest, as in
// USER_MOTD1_1 .. USER_MOTD1_6, USER_MOTD2_1, ...; a single name stands for
// itself.
std::vector<std::string> expand(const std::string& range) {
  std::size_t to = range.find(" to ");
  if (to == std::string::npos) return {range};
  const std::string first = range.substr(0, to), last = range.substr(to + 4);
  if (first.size() != last.size()) return {"(a range of unlike names: " + range + ")"};
  std::vector<std::size_t> digits;
  for (std::size_t i = 0; i < first.size(); ++i) {
    bool digit = first[i] >= '0' && first[i] <= '9' && last[i] >= '0' && last[i] <= '9';
    if (!digit && first[i] != last[i]) return {"(a range of unlike names: " + range + ")"};
    if (digit && first[i] != last[i]) digits.push_back(i);
  }
  std::vector<std::string> names = {first};
  for (std::size_t at : digits) {
    std::vector<std::string> longer;
    for (const std::string& name : names)
      for (char d = first[at]; d <= last[at]; ++d) {
        std::string next = name;
        next[at] = d;
        longer.push_back(next);
      }
    names = longer;
  }
  return names;
}

std::string text_of(const char* path) {
  Bytes bytes = read_file(std::string(VARNEL_SOURCE_DIR) + "/" + path);
  return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string without_backticks(std::string text) {
  std::erase(text, '`');
  return text;
}

std::string trimmed(const std::string& text) {
  std::size_t start = text.find_first_not_of(' '), end = text.find_last_not_of(' ');
  return start == std::string::npos ? "" : text.substr(start, end - start + 1);
}

// "\"3\"" gives 3, "empty" nothing.
std::string default_in(const std::string& cell) {
  if (cell == "empty") return "";
  if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"')
    return cell.substr(1, cell.size() - 2);
  return "(no default: " + cell + ")";
}

std::size_t first_number(const std::string& cell) {
  std::smatch number;
  return std::regex_search(cell, number, std::regex("[0-9]+")) ? std::stoul(number[0]) : 0;
}

// README.md, "### Variables": a table whose header names the columns Variable,
// Marker in progs.dat, Holds at most and Default.
std::vector<Listed> readme_table() {
  std::vector<Listed> rows;
  std::vector<std::string> lines = lines_of(text_of("README.md"));
  auto cells_of = [](const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line.substr(1));
    for (std::string cell; std::getline(in, cell, '|');) cells.push_back(trimmed(cell));
    return cells;
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("| Variable |", 0) != 0) continue;
    std::vector<std::string> header = cells_of(lines[i]);
    auto column = [&](const std::string& name) {
      return std::find(header.begin(), header.end(), name) - header.begin();
    };
    auto variable = column("Variable"), marker = column("Marker in progs.dat"),
         holds = column("Holds at most"), fallback = column("Default");
    for (std::size_t j = i + 2; j < lines.size() && lines[j].rfind("|", 0) == 0; ++j) {
      std::vector<std::string> cells = cells_of(lines[j]);
      cells.resize(header.size());
      rows.push_back({without_backticks(cells[variable]), without_backticks(cells[marker]),
                      first_number(cells[holds]), default_in(without_backticks(cells[fallback]))});
    }
  }
  return rows;
}

// README.md, "What varnel changes": "`stag` (the slot of `MAX_SUICIDES`), `ntag`
// (`NUM_USER_MOTD_LINES`), `ltag0` to `ltag9` (`USER_MAP0` to `USER_MAP9`) ...".
std::vector<Listed> readme_markers() {
  std::string text = text_of("README.md");
  std::size_t start = text.find("## What varnel changes");
  std::string section = text.substr(start, text.find("\n## ", start + 1) - start);
  std::replace(section.begin(), section.end(), '\n', ' ');
  static const std::regex pair(
      R"(`([a-z]+[0-9]*)`( to `([a-z]+[0-9]*)`)? \((the slot of )?`([A-Z_0-9]+)`( to `([A-Z_0-9]+)`)?)");
  std::vector<Listed> rows;
  for (std::sregex_iterator it(section.begin(), section.end(), pair), end; it != end; ++it) {
    const std::smatch& m = *it;
    rows.push_back({m[5].str() + (m[7].matched ? " to " + m[7].str() : ""),
                    m[1].str() + (m[3].matched ? " to " + m[3].str() : ""), std::nullopt,
                    std::nullopt});
  }
  return rows;
}

// A table of lines "variable  marker  holds  default" under a line of those
// headings, as the manual page and the sample's comment give it; `prefix` is
// what each of its lines begins with.
std::vector<Listed> plain_table(const char* path, const std::string& prefix) {
  static const std::regex row(
      R"(^(\S+( to \S+)?)\s+(\S+( to \S+)?)\s+([0-9]+)\s+("[^"]*"|empty)\s*$)");
  std::vector<Listed> rows;
  bool in_table = false;
  for (const std::string& line : lines_of(text_of(path))) {
    if (line.rfind(prefix, 0) != 0) {
      in_table = false;
      continue;
    }
    std::string text = trimmed(line.substr(prefix.size()));
    std::smatch m;
    if (std::regex_match(text, std::regex(R"(variable\s+marker\s+holds\s+default)"))) {
      in_table = true;
    } else if (in_table && std::regex_match(text, m, row)) {
      rows.push_back({m[1], m[3], std::stoul(m[5]), default_in(m[6])});
    } else {
      in_table = false;
    }
  }
  return rows;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Every mismatch between the document's rows, expanded, and the slot table.
void expect_table_is(const std::string& document, const std::vector<Listed>& rows) {
  struct Entry {
    std::string variable, marker;
    std::optional<std::size_t> holds;
    std::optional<std::string> default_value;
  };
  std::vector<Entry> entries;
  for (const Listed& row : rows) {
    std::vector<std::string> variables = expand(row.variables), markers = expand(row.markers);
    if (variables.size() != markers.size())
      ADD_FAILURE() << document << ": " << row.variables << " are " << variables.size()
                    << " variables, " << row.markers << " " << markers.size() << " markers";
    for (std::size_t i = 0; i < variables.size(); ++i)
      entries.push_back(
          {variables[i], i < markers.size() ? markers[i] : "(none)", row.holds, row.default_value});
  }
  if (entries.size() != kSlotCount)
    ADD_FAILURE() << document << " lists " << entries.size() << " slots; the slot table "
                  << kSlotCount;
  for (std::size_t slot = 0; slot < std::min(entries.size(), kSlotCount); ++slot) {
    const Entry& entry = entries[slot];
    const Variable& table = kVariables[slot];
    if (entry.variable != table.name) {
      ADD_FAILURE() << document << ": slot " << slot + 1 << " is " << entry.variable
                    << "; the slot table: " << table.name;
      continue;
    }
    if (entry.marker != table.marker)
      ADD_FAILURE() << document << ": " << entry.variable << " is marked " << entry.marker
                    << "; the slot table: " << table.marker;
    if (entry.holds && *entry.holds != table.capacity)
      ADD_FAILURE() << document << ": " << entry.variable << " holds " << *entry.holds
                    << " characters; the slot table: " << table.capacity;
    if (entry.default_value && *entry.default_value != table.default_text)
      ADD_FAILURE() << document << ": " << entry.variable << " defaults to "
                    << quoted(*entry.default_value)
                    << "; the slot table: " << quoted(table.default_text);
  }
}

TEST(SlotDocs, TheSlotTableIsTheOneTheDocumentsDescribe) {
  expect_table_is("README", readme_table());
  expect_table_is("README (markers)", readme_markers());
  expect_table_is("man varnel", plain_table("man/varnel.1.in", ""));
  expect_table_is("examples/userdefs.cfg", plain_table("examples/userdefs.cfg", "//"));
}

}  // namespace
