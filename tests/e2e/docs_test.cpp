// The operator's documents name every message of the tool exactly as it is
// printed: README.md and the rendered varnel manual page. The messages are
// read from the tool's own sources, every make_error and syntax_error call
// there, so that a message added or changed in the code is checked against
// the documents too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "progs_builder.h"
#include "run_tool.h"
#include "tool_messages.h"

namespace {

// One message of the sources: the format of a make_error call, of a
// syntax_error call of the settings parser with the " at line %d" that it
// adds, or of a warning of the check (add), which the documents give with
// "Warning: FILE " in front.
struct Message {
  std::string format;
  std::string where;  // file and line, for the failure messages
};

// The literal that begins at `text[start]` (a double quote), its escapes
// resolved; `end` is set behind its closing quote. Only \n, \" and \\ are
// known: any other escape fails the test, so that no message is misread.
std::string literal_at(const std::string& text, std::size_t start, std::size_t& end,
                       const std::string& where) {
  std::string value;
  std::size_t i = start + 1;
  for (; i < text.size() && text[i] != '"'; ++i) {
    if (text[i] != '\\') {
      value += text[i];
      continue;
    }
    char escaped = i + 1 < text.size() ? text[++i] : '\0';
    if (escaped == 'n')
      value += '\n';
    else if (escaped == '"' || escaped == '\\')
      value += escaped;
    else
      ADD_FAILURE() << where << ": an escape \\" << escaped << " that this test cannot read";
  }
  end = i + 1;
  return value;
}

// The messages of one source file.
void messages_in(const std::filesystem::path& path, std::vector<Message>& messages) {
  Bytes bytes = read_file(path.string());
  const std::string text(bytes.begin(), bytes.end());
  const struct {
    std::string call, added;
  } makers[] = {{"make_error(", ""}, {"syntax_error(p, ", " at line %d"}, {"add(warnings, ", ""}};
  for (const auto& maker : makers)
    for (std::size_t at = text.find(maker.call); at != std::string::npos;
         at = text.find(maker.call, at + 1)) {
      std::string where = path.filename().string() + ":" +
                          std::to_string(1 + std::count(text.begin(), text.begin() + at, '\n'));
      std::size_t start = text.find_first_not_of(" \t\r\n", at + maker.call.size());
      if (start == std::string::npos) break;
      if (text.compare(start, 11, "const char*") == 0) continue;  // the function itself
      if (text[start] != '"') {
        ADD_FAILURE() << where << ": a " << maker.call << "call whose format is no string literal";
        continue;
      }
      // A format split over adjacent literals, as clang-format splits a long
      // one, is one text.
      std::string format;
      for (std::size_t end = start; start != std::string::npos && text[start] == '"';
           start = text.find_first_not_of(" \t\r\n", end))
        format += literal_at(text, start, end, where);
      format += maker.added;
      // The parser's own make_error, which each syntax_error call above fills.
      if (format == "%s at line %d") continue;
      // A warning is printed behind "Warning: " and the file's name.
      if (maker.call == "add(warnings, ") format = "Warning: %s " + format;
      messages.push_back({format, where});
    }
}

// Every make_error call in the sources of `dir` (core or cli), file by file.
std::vector<Message> messages_of(const std::string& dir) {
  std::vector<std::filesystem::path> sources;
  for (const auto& entry : std::filesystem::directory_iterator(VARNEL_SOURCE_DIR "/" + dir))
    if (entry.path().extension() == ".cpp") sources.push_back(entry.path());
  std::sort(sources.begin(), sources.end());
  std::vector<Message> messages;
  for (const auto& path : sources) messages_in(path, messages);
  return messages;
}

std::string escaped(const std::string& text) {
  std::string pattern;
  for (char c : text) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) pattern += '\\';
    pattern += c;
  }
  return pattern;
}

// What the documents write for the `field`th %s (from 0) of a message: a
// file's name but where the string stands for something else. Several
// readings are each documented.
std::vector<std::string> string_readings(const Message& message, int field) {
  // The stems of the variables whose digits pick the slot.
  if (message.format.rfind("Bad %.*s def", 0) == 0) return {"USER_MAP", "USER_MOTD"};
  // The argument as the command line gave it: "ARG" in README.md, "arg" on
  // the manual page.
  if (message.format.rfind("Unknown argument %s", 0) == 0) return {"(ARG|arg)"};
  // A warning of the check names the file checked, FILE (file on the manual
  // page), and then a variable.
  if (message.format.rfind("Warning: ", 0) == 0)
    return {field == 0 ? "(FILE|file)" : "(VARIABLE|variable)"};
  // Else the name of a file the tool opens, as the documents write it, and the
  // other names such a message gives: the null device that stands in for a
  // closed stream, and standard input, which a check reads for "-".
  const std::string files = "(progs\\.dat|userdefs\\.cfg)";
  if (message.format.rfind("Cannot open %s", 0) == 0) return {files, "/dev/null"};
  if (message.format.rfind("Cannot read %s", 0) == 0) return {files, "standard input"};
  // The two slots that overlap, by their variables (A and B, or an example's),
  // in the file read: progs.dat, or the FILE of varnel-slots.
  if (message.format.rfind("The slots of %s and %s overlap", 0) == 0)
    return {field < 2 ? "[A-Z][A-Z0-9_]*" : "(progs\\.dat|FILE|file)"};
  // varnel-slots --settings names the file it read, FILE (file on its page).
  if (message.format.rfind("The slots of %s", 0) == 0) return {"(progs\\.dat|FILE|file)"};
  return {files};
}

// The patterns that the lines of a format take in a document: a line number
// written as N, a character field left open, and each reading of a string
// field (%s, or %.*s for a part of one).
std::vector<std::string> documented_lines(const Message& message) {
  // Each line of the format, as the alternatives its string fields give.
  std::vector<std::string> lines;
  int strings = 0;
  std::size_t start = 0;
  while (start < message.format.size()) {
    std::size_t end = std::min(message.format.find('\n', start), message.format.size());
    std::vector<std::string> patterns = {""};
    for (std::size_t i = start; i < end; ++i) {
      std::vector<std::string> pieces;
      if (message.format[i] != '%' || i + 1 == end) {
        pieces = {escaped(std::string(1, message.format[i]))};
      } else {
        char field = message.format[++i];
        if (message.format.compare(i, 3, ".*s") == 0) field = message.format[i += 2];
        if (field == 'd') {
          pieces = {"N"};
        } else if (field == 'c') {
          pieces = {"."};
        } else if (field == 's') {
          pieces = string_readings(message, strings++);
        } else {
          ADD_FAILURE() << message.where << ": a field %" << field << " this test cannot read";
          pieces = {"%" + std::string(1, field)};
        }
      }
      std::vector<std::string> longer;
      for (const std::string& pattern : patterns)
        for (const std::string& piece : pieces) longer.push_back(pattern + piece);
      patterns = longer;
    }
    if (end > start) lines.insert(lines.end(), patterns.begin(), patterns.end());
    start = end + 1;
  }
  return lines;
}

// Which messages a document explains: every one (README.md), those that
// varnel gives (its manual page), or those that only varnel-slots gives (its
// own page): the formats of cli/varnel_slots.cpp that no other source has.
enum class Messages { kEvery, kVarnels, kOnlyVarnelSlots };

// The documented lines of the messages of the sources, each once.
std::set<std::string> message_lines(Messages which) {
  std::vector<Message> all;
  for (const char* dir : {"core", "cli"}) {
    std::vector<Message> messages = messages_of(dir);
    EXPECT_FALSE(messages.empty()) << "no make_error call found in " << dir << "/";
    all.insert(all.end(), messages.begin(), messages.end());
  }
  auto only_varnel_slots = [&all](const Message& message) {
    // The settings read back are varnel-slots' alone.
    auto from_slots = [](const Message& m) {
      return m.where.rfind("varnel_slots.cpp:", 0) == 0 ||
             m.where.rfind("settings_back.cpp:", 0) == 0;
    };
    if (!from_slots(message)) return false;
    for (const Message& other : all)
      if (!from_slots(other) && other.format == message.format) return false;
    return true;
  };
  std::set<std::string> lines;
  for (const Message& message : all) {
    bool own = only_varnel_slots(message);
    if (which == Messages::kVarnels && own) continue;
    if (which == Messages::kOnlyVarnelSlots && !own) continue;
    for (const std::string& line : documented_lines(message)) lines.insert(line);
  }
  // The one message that no make_error gives, for a progs.dat that lacks a slot.
  if (which != Messages::kOnlyVarnelSlots)
    for (const std::string& line : documented_lines({kVersionText, "the version message"}))
      lines.insert(line);
  return lines;
}

void expect_messages_in(const std::string& name, const std::string& text, Messages which) {
  std::set<std::string> lines = message_lines(which);
  EXPECT_FALSE(lines.empty());
  for (const std::string& line : lines)
    EXPECT_TRUE(std::regex_search(text, std::regex(line))) << name << " lacks: " << line;
}

// A manual page rendered on one long line per paragraph, unhyphenated, in
// plain ASCII; "" when groff cannot render it.
std::string rendered(const std::string& page) {
  std::string command =
      "groff -man -Tascii -P-cbou -rLL=1000n -rHY=0 '" VARNEL_DOCS_DIR "/" + page + "' 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "";
  std::string text;
  for (int c; (c = std::fgetc(pipe)) != EOF;) text += static_cast<char>(c);
  return pclose(pipe) == 0 ? text : "";
}

TEST(Docs, TheReadmeExplainsEveryMessage) {
  Bytes readme = read_file(VARNEL_SOURCE_DIR "/README.md");
  expect_messages_in("README.md", std::string(readme.begin(), readme.end()), Messages::kEvery);
}

TEST(Docs, TheManualPagesExplainTheirProgramsMessages) {
  const std::string varnel = rendered("varnel.1"), slots = rendered("varnel-slots.1");
  if (varnel.empty() || slots.empty()) GTEST_SKIP() << "groff cannot render man pages here";
  expect_messages_in("man/varnel.1", varnel, Messages::kVarnels);
  expect_messages_in("man/varnel-slots.1", slots, Messages::kOnlyVarnelSlots);
}

// The .pre-commit-config.yaml of the guide takes the hook at the tag of this
// release, which docs/building.md's release steps make: a rev that names no
// tag fails every commit of a repository that uses it.
TEST(Docs, ThePreCommitRevIsThisReleasesTag) {
  Bytes readme = read_file(VARNEL_SOURCE_DIR "/README.md");
  const std::string text(readme.begin(), readme.end());
  const std::regex rev_line("\n +rev: ([^\n]*)");
  int revs = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), rev_line);
       it != std::sregex_iterator(); ++it, ++revs)
    EXPECT_EQ((*it)[1].str(), "v" VARNEL_PROJECT_VERSION);
  EXPECT_GT(revs, 0) << "README.md gives no rev: for pre-commit";
}

}  // namespace
