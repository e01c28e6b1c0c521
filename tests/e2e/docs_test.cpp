// The operator's documents name every message of the tool exactly as it is
// printed: README.md and the rendered varnel manual page.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "run_tool.h"
#include "tool_messages.h"

namespace {

// Every message format, the file errors included; the documents write a line
// number as N and leave a character field open.
std::vector<std::string> formats() {
  std::vector<std::string> all = {"Cannot open %s\n", "Cannot read %s\n", "Cannot write %s\n"};
  for (std::string_view format : kToolFormats) all.emplace_back(format);
  return all;
}

// The pattern that one line of a format takes in a document.
std::regex documented(const std::string& line) {
  std::string pattern;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '%' && i + 1 < line.size()) {
      char field = line[++i];
      pattern += field == 'd' ? "N" : field == 'c' ? "." : "(progs\\.dat|userdefs\\.cfg)";
    } else {
      if (std::string_view("\\^$.|?*+()[]{}").find(line[i]) != std::string_view::npos)
        pattern += '\\';
      pattern += line[i];
    }
  }
  return std::regex(pattern);
}

void expect_every_message_in(const std::string& name, const std::string& text) {
  for (const std::string& format : formats()) {
    std::size_t start = 0;
    while (start < format.size()) {
      std::size_t end = format.find('\n', start);
      if (end == std::string::npos) end = format.size();
      std::string line = format.substr(start, end - start);
      if (!line.empty()) {
        EXPECT_TRUE(std::regex_search(text, documented(line))) << name << " lacks: " << line;
      }
      start = end + 1;
    }
  }
}

TEST(Docs, TheReadmeExplainsEveryMessage) {
  Bytes readme = read_file(VARNEL_SOURCE_DIR "/README.md");
  expect_every_message_in("README.md", std::string(readme.begin(), readme.end()));
}

TEST(Docs, TheManualPageExplainsEveryMessage) {
  // Rendered on one long line per paragraph, unhyphenated, in plain ASCII.
  std::string command =
      "groff -man -Tascii -P-cbou -rLL=1000n -rHY=0 '" VARNEL_DOCS_DIR "/varnel.1' 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string rendered;
  for (int c; (c = std::fgetc(pipe)) != EOF;) rendered += static_cast<char>(c);
  if (pclose(pipe) != 0 || rendered.empty()) GTEST_SKIP() << "groff cannot render man pages here";
  expect_every_message_in("man/varnel.1", rendered);
}

}  // namespace
