// varnel --check through the real binary: a settings file checked where it
// lies, with or without a progs.dat beside it, with the run's messages, and
// never a byte of any file written nor progs.dat opened. Files that are no
// regular files or cannot be read are in files_test.cpp.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "fault_library.h"
#include "game_dir.h"
#include "progs_builder.h"
#include "run_tool.h"
#include "settings_cases.h"
#include "tool_messages.h"

namespace {

const std::string kGood = "// maps\nUSER_MAP1 = \"dm1\";\nNUM_USER_MOTD_LINES = \"1\";\n";

struct Case {
  const char* name = "";
  std::vector<std::string> args = {};  // "DIR/" in these and in out and err: the game directory
  std::string path = "userdefs.cfg";   // the file made, in the game directory; "" for none
  std::string settings = kGood;
  bool progs = true;  // a progs.dat beside it
  int status = 0;
  std::string out = {};
  std::string err = {};
};

std::string in_dir(std::string text, const Game& game) {
  for (std::size_t at = text.find("DIR/"); at != std::string::npos; at = text.find("DIR/", at))
    text.replace(at, 3, game.path());
  return text;
}

// Runs the case in a game directory that also holds a folder "configs"; the
// checked file is made as the case says, and it and progs.dat must come out
// untouched. Natively the fault library logs every file that was opened:
// never progs.dat, and nothing written.
void check(const Case& c) {
  SCOPED_TRACE(c.name);
  Game game(c.progs ? std::optional<Bytes>(complete_progs().bytes) : std::nullopt, std::nullopt);
  ASSERT_EQ(mkdir(game.file("configs").c_str(), 0777), 0);
  const Bytes settings(c.settings.begin(), c.settings.end());
  if (!c.path.empty()) write_file(game.file(c.path), settings);

  RunOptions options;
  for (const std::string& arg : c.args) options.args.push_back(in_dir(arg, game));
  const std::string log = game.path() + ".log";
  const bool logged = no_fault_library().empty();
  RunResult result = game.run_with(logged ? with_fault(0, log, options) : options);

  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(result.out, in_dir(c.out, game));
  EXPECT_EQ(result.err, in_dir(c.err, game));
  EXPECT_EQ(game.progs_untouched(), "");
  if (!c.path.empty()) {
    EXPECT_EQ(untouched(game.file(c.path), settings), "");
  }
  if (logged) {
    ASSERT_TRUE(file_exists(log)) << "the fault library was not loaded";
    for (const Call& call : read_log(log)) {
      EXPECT_NE(call.file, "progs.dat") << call.kind << " on progs.dat";
      EXPECT_NE(call.kind, "write") << "a write into " << call.file;
    }
    std::remove(log.c_str());
  }
}

TEST(Check, SettingsFilesWhereverTheyLie) {
  std::string beyond = kGood + "// ";  // only its first 16383 bytes are seen
  beyond.resize(16384 + 100, 'x');
  beyond += "\nnot a statement\n";
  const std::string mark = "\xEF\xBB\xBF";
  const Case cases[] = {
      {.name = "userdefs.cfg", .args = {"--check"}, .out = "userdefs.cfg: OK\n"},
      {.name = "-t", .args = {"-t"}, .out = "userdefs.cfg: OK\n"},
      {.name = "the file named", .args = {"--check", "userdefs.cfg"}, .out = "userdefs.cfg: OK\n"},
      {.name = "a file in another directory, by a relative path",
       .args = {"-t", "configs/../configs/server1.cfg"},
       .path = "configs/server1.cfg",
       .out = "configs/../configs/server1.cfg: OK\n"},
      {.name = "a file in another directory, by its full path",
       .args = {"--check", "DIR/configs/server2.cfg"},
       .path = "configs/server2.cfg",
       .out = "DIR/configs/server2.cfg: OK\n"},
      {.name = "whatever the argument after --check looks like",
       .args = {"--check", "--help"},
       .path = "--help",
       .out = "--help: OK\n"},
      {.name = "the sample",
       .args = {"--check", VARNEL_SOURCE_DIR "/examples/userdefs.cfg"},
       .path = "",
       .out = VARNEL_SOURCE_DIR "/examples/userdefs.cfg: OK\n"},
      {.name = "an empty file",
       .args = {"--check"},
       .settings = "",
       .out = "userdefs.cfg: OK\n",
       .err = "Warning: userdefs.cfg sets no variable; a run gives every slot its default\n"},
      {.name = "no progs.dat beside it",
       .args = {"--check"},
       .progs = false,
       .out = "userdefs.cfg: OK\n"},
      {.name = "a byte-order mark",
       .args = {"--check"},
       .settings = mark + kGood,
       .out = "userdefs.cfg: OK\n"},
      {.name = "CR LF line ends",
       .args = {"--check"},
       .settings = "// maps\r\nUSER_MAP1 = \"dm1\";\r\n\r\nUSER_MOTD1_1 = \"Hi\";\r\n"
                   "NUM_USER_MOTD_LINES = \"1\";\r\n",
       .out = "userdefs.cfg: OK\n"},
      {.name = "more than 16384 bytes",
       .args = {"--check"},
       .settings = beyond,
       .out = "userdefs.cfg: OK\n",
       .err = "Warning: userdefs.cfg is longer than 16383 bytes; the rest is not read\n"},
  };
  for (const Case& c : cases) check(c);
}

TEST(Check, FilesThatCannotBeChecked) {
  const std::string missing = ": No such file or directory\n";
  const Case cases[] = {
      {.name = "no userdefs.cfg",
       .args = {"--check"},
       .path = "",
       .status = 1,
       .err = "Error: Cannot open userdefs.cfg\nuserdefs.cfg" + missing},
      {.name = "no such file",
       .args = {"-t", "configs/server1.cfg"},
       .path = "",
       .status = 1,
       .err = "Error: Cannot open configs/server1.cfg\nconfigs/server1.cfg" + missing},
      {.name = "no file of that name, though one looks like an option",
       .args = {"--check", "--version"},
       .path = "",
       .status = 1,
       .err = "Error: Cannot open --version\n--version" + missing},
      {.name = "an empty name",
       .args = {"--check", ""},
       .path = "",
       .status = 1,
       .err = "Error: Cannot open \n" + missing},
      {.name = "a directory by its full path",
       .args = {"--check", "DIR/configs"},
       .path = "",
       .status = 1,
       .err = "Error: Cannot open DIR/configs\nDIR/configs: Is a directory\n"},
      {.name = "--check after another option",
       .args = {"-n", "--check"},
       .path = "",
       .status = 1,
       .err = "Error: Too many arguments\n" + kVarnelUsage},
      {.name = "--check as a file of --check",
       .args = {"--check", "--check"},
       .path = "",
       .status = 1,
       .err = "Error: Cannot open --check\n--check" + missing},
      {.name = "a line feed in the name, shown as ?",
       .args = {"--check", "two\nlines.cfg"},
       .path = "",
       .status = 1,
       .err = "Error: Cannot open two?lines.cfg\ntwo?lines.cfg" + missing},
  };
  for (const Case& c : cases) {
    // A Windows name holds no line feed: the system refuses it as it stands.
    if (runs_under_runner() && !runner_runs_linux() &&
        std::string(c.name).find("line feed") != std::string::npos)
      continue;
    check(c);
  }
}

// Many files in one check: each in the order given, all of its lines before
// any of the next file's, also on one stream; the files behind a failed one
// are checked too, and the status is 1 when any failed.
TEST(Check, ManyFiles) {
  struct Many {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string lines;  // both streams, in one file
  };
  const std::string good = "good.cfg: OK\n";
  const std::string bad = "Error: Expected ';' at line 2\n";
  const Many cases[] = {
      {"all good", {"--check", "good.cfg", "./good.cfg"}, 0, good + "./good.cfg: OK\n"},
      {"the first bad, the rest checked",
       {"--check", "bad.cfg", "good.cfg", "warns.cfg"},
       1,
       bad +
           "bad.cfg:2: expected ; right after the closing \" of USER_MAP2's value, found a "
           "blank\n" +
           good + "Warning: warns.cfg sets USER_MAP1 again at line 2\nwarns.cfg: OK\n"},
      {"the last bad",
       {"-t", "good.cfg", "missing.cfg"},
       1,
       good + "Error: Cannot open missing.cfg\nmissing.cfg: No such file or directory\n"},
      {"the same file twice", {"--check", "good.cfg", "good.cfg"}, 0, good + good},
      {"no warning carried on to the next file, which has fewer",
       {"--check", "thrice.cfg", "warns.cfg", "good.cfg"},
       0,
       "Warning: thrice.cfg sets USER_MAP1 again at line 2\n"
       "Warning: thrice.cfg sets USER_MAP1 again at line 3\nthrice.cfg: OK\n"
       "Warning: warns.cfg sets USER_MAP1 again at line 2\nwarns.cfg: OK\n" +
           good},
      {"standard input among files, read once",
       {"--check", "-", "good.cfg", "-"},
       0,
       "standard input: OK\n" + good +
           "Warning: standard input sets no variable; a run gives every slot its default\n"
           "standard input: OK\n"},
  };
  for (const Many& c : cases) {
    SCOPED_TRACE(c.name);
    Game game(complete_progs().bytes, std::nullopt);
    write_file(game.file("good.cfg"), std::string("USER_MAP1 = \"dm1\";\n"));
    write_file(game.file("bad.cfg"), std::string("USER_MAP1 = \"dm1\";\nUSER_MAP2 = \"e1m1\" ;\n"));
    write_file(game.file("warns.cfg"), std::string("USER_MAP1 = \"a\";\nUSER_MAP1 = \"b\";\n"));
    write_file(game.file("thrice.cfg"),
               std::string("USER_MAP1 = \"a\";\nUSER_MAP1 = \"b\";\nUSER_MAP1 = \"c\";\n"));
    write_file(game.file("input"), std::string("USER_MAP3 = \"dm3\";\n"));
    RunOptions options;
    options.args = c.args;
    options.combined = true;
    options.in_from = game.file("input");
    RunResult result = game.run_with(options);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, c.lines);
    EXPECT_EQ(game.progs_untouched(), "");
  }
}

// More files than the process may hold open at once: each is closed once it
// has been read, so the last is opened as the first was.
TEST(Check, MoreFilesThanTheProcessMayHoldOpen) {
  if (runs_under_runner()) GTEST_SKIP() << "the emulator needs descriptors of its own";
  Game game(complete_progs().bytes, std::nullopt);
  write_file(game.file("good.cfg"), std::string("USER_MAP1 = \"dm1\";\n"));
  RunOptions options;
  options.args = {"--check"};
  options.open_files_limit = 16;
  std::string lines;
  for (int i = 0; i < 40; ++i) {
    options.args.push_back("good.cfg");
    lines += "good.cfg: OK\n";
  }
  RunResult result = game.run_with(options);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, lines);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(game.progs_untouched(), "");
}

// Each kind of message a run gives on its settings, with the same line; the
// check explains it on one more line, at that line.
TEST(Check, BadSettingsGiveTheRunsMessages) {
  const std::string motd40(40, 'w');
  struct Bad {
    std::string text, message, explanation;  // the explanation with its "FILE:LINE: "
  };
  std::vector<Bad> texts = {
      {"USER_MAP1 = \"dm1\";\nNUM_USER_MOTD_LINES = \"9\";\nNUM_USER_MOTD_LINES = \"6\";\n",
       "Bad NUM_USER_MOTD_LINES\n",
       "configs/bad.cfg:3: NUM_USER_MOTD_LINES is \"6\"; it may be \"0\" to \"5\"\n"},
      {"NUM_USER_MOTD_LINES = \"\";\n", "Bad NUM_USER_MOTD_LINES\n",
       "configs/bad.cfg:1: NUM_USER_MOTD_LINES is \"\"; it may be \"0\" to \"5\"\n"},
      {"NUM_USER_MOTD_LINES = \" \";\n", "Bad NUM_USER_MOTD_LINES\n",
       "configs/bad.cfg:1: NUM_USER_MOTD_LINES is \" \"; it may be \"0\" to \"5\"\n"},
      {"NUM_USER_MOTD_LINES = \"2\";\nUSER_MOTD2_3 = \"x\";\n\nUSER_MOTD2_3 = \"" + motd40 +
           "\";\n",
       "USER_MOTD2_3 is longer than 39 characters\n",
       "configs/bad.cfg:4: USER_MOTD2_3 holds 40 characters; a line that is shown holds at most "
       "39, "
       "for the line feed it gets\n"},
      {"\xEF\xBB\xBF\n\nUSER_MOTD6_1 = \"x\";", "Bad USER_MOTD def at line 3\n",
       "configs/bad.cfg:3: \"USER_MOTD6_1\" " + kNoMessageLine + "\n"},
      {"// maps\r\nUSER_MAP1 = \"dm1\";\r\nUSER_MAP2 = \"dm2\" ;\r\n", "Expected ';' at line 3\n",
       "configs/bad.cfg:3: expected ; right after the closing \" of USER_MAP2's value, found a "
       "blank\n"},
      {"MAP0 = \"a_very_long_word_of_a_name\";\n", "Unknown user var at line 1\n",
       "configs/bad.cfg:1: \"MAP0\" " + kNoVariable + "\n"},
      {"USER_MAP0 = \"dm1\";\nusermap0123456789012345678901234567890 = \"x\";\n",
       "Unknown user var at line 2\n",
       "configs/bad.cfg:2: \"usermap0123456789012...\" " + kNoVariable + "\n"},
  };
  for (const RefusedSettings& c : refused_settings()) {
    const std::string line = c.message.substr(c.message.rfind(' ') + 1);
    if (c.end_to_end)
      texts.push_back(
          {c.text, c.message,
           "configs/bad.cfg:" + line.substr(0, line.size() - 1) + ": " + c.explained + "\n"});
  }
  for (const Bad& bad : texts) {
    const std::string name = bad.message.substr(0, bad.message.size() - 1);
    Case c{.args = {"--check", "configs/bad.cfg"}, .path = "configs/bad.cfg"};
    c.name = name.c_str();
    c.settings = bad.text;
    c.status = 1;
    c.err = "Error: " + bad.message;
    // The run in a game directory says the same, and no more; the check
    // warns of the length of a long file first, and explains the error.
    Game game(complete_progs().bytes, bad.text);
    RunResult run = game.run();
    EXPECT_EQ(run.status, 1) << name;
    EXPECT_EQ(run.err, c.err) << name;
    c.err += bad.explanation;
    if (bad.text.size() >= 16384)
      c.err = "Warning: configs/bad.cfg is longer than 16383 bytes; the rest is not read\n" + c.err;
    check(c);
    EXPECT_EQ(game.progs_untouched(), "") << name;
  }
}

}  // namespace

namespace {

// The warnings of a check, in their order, on standard error: the length of
// the file first, also before an error; the others only when the check
// passes, before "FILE: OK": each place in the text in text order (for one
// statement: set again, a zero byte in its value, a line the count leaves
// out), the zero byte where the settings end, a text that sets nothing. The
// same on standard input. A run, a dry run and varnel-slots on the same file
// warn of nothing.
TEST(Check, WarnsOfWhatARunDoesQuietly) {
  using std::string_literals::operator""s;  // texts with zero bytes inside
  auto sized = [](std::string text, std::size_t size) {
    text.resize(size, ' ');
    return text;
  };
  // `size` bytes whose last byte is the ";" of the last statement, on line 2.
  auto ending = [](std::size_t size) {
    const std::string last = "USER_MAP2 = \"x\";";
    std::string text = "USER_MAP1 = \"dm1\";\n";
    return text + std::string(size - text.size() - last.size(), ' ') + last;
  };
  // What the check says of userdefs.cfg; on standard input it names that instead.
  auto warning = [](const std::string& text) { return "Warning: userdefs.cfg " + text + "\n"; };
  const std::string longer = warning("is longer than 16383 bytes; the rest is not read");
  const std::string none = warning("sets no variable; a run gives every slot its default");
  auto comment = [&](int line) {
    return warning("has a comment at line " + std::to_string(line) +
                   " that runs on past a carriage return; what follows it up to the next line "
                   "feed is not read");
  };
  auto zero_end = [&](int line) {
    return warning("has a zero byte at line " + std::to_string(line) +
                   "; nothing behind it is read");
  };
  auto zero_value = [&](const std::string& variable, int line) {
    return warning("sets " + variable + " at line " + std::to_string(line) +
                   " to a value with a zero byte; the server reads only what comes before it");
  };
  auto left_out = [&](const std::string& variable, int line, char count) {
    return warning("sets " + variable + " at line " + std::to_string(line) +
                   ", but NUM_USER_MOTD_LINES is \"" + count + "\": a run leaves that line out");
  };
  auto again = [&](const std::string& variable, int line) {
    return warning("sets " + variable + " again at line " + std::to_string(line));
  };
  const struct {
    const char* name;
    std::string settings;
    int status;
    std::string err;
  } cases[] = {
      // The length of the text.
      {"16383 bytes are read whole, to the \";\" of the last statement", ending(16383), 0, ""},
      {"16384 bytes: the last, the \";\" of the last statement, is not read", ending(16384), 1,
       longer + "Error: Expected ';' at line 2\nuserdefs.cfg:2: expected ; right after the "
                "closing \" of USER_MAP2's value, found the end of the 16383 bytes read\n"},
      {"17 KB, its last statements never read",
       sized("USER_MAP1 = \"dm1\";\n", 17000) + "USER_MAP2 = \"x\";", 0, longer},
      {"the length first, also before an error", sized("USER_MAP1 = \"dm1\" ;", 16384), 1,
       longer + "Error: Expected ';' at line 1\nuserdefs.cfg:1: expected ; right after the "
                "closing \" of USER_MAP1's value, found a blank\n"},
      // Comments that run on past a carriage return.
      {"a comment that hides a statement behind a carriage return",
       "// maps\rUSER_MAP1 = \"dm1\";\nUSER_MAP2 = \"dm2\";\n", 0, comment(1)},
      {"carriage returns alone: the first comment swallows every statement",
       "// maps\rUSER_MAP1 = \"dm1\";\rUSER_MAP2 = \"dm2\";\r", 0, comment(1) + none},
      {"each such comment, on its own line",
       "USER_MAP1 = \"dm1\";\n// a\r\n// b\r c\n\n// d\r\t\r\te\n", 0, comment(3) + comment(5)},
      {"carriage returns that hide nothing: a statement's, CR LF, blanks behind",
       "USER_MAP1 = \"dm1\";\r// maps\r\nUSER_MAP2 = \"dm2\";\r\n// end\r \t\r\n", 0, ""},
      // Zero bytes: where the settings end, and inside a value.
      {"statements behind a zero byte", "USER_MAP1 = \"a\";\n\0USER_MAP2 = \"b\";\n"s, 0,
       zero_end(2)},
      {"a zero byte inside a comment", "USER_MAP1 = \"a\";\n// note\0USER_MAP2 = \"b\";\n"s, 0,
       zero_end(2)},
      {"a zero byte at a comment's carriage return", "USER_MAP1 = \"a\";\n// x\r\0USER_MAP2"s, 0,
       zero_end(2)},
      {"one byte right behind the zero byte, at the end", "USER_MAP1 = \"a\";\n\0;"s, 0,
       zero_end(2)},
      {"only blanks and zero bytes behind a zero byte", "USER_MAP1 = \"dm1\";\r\0\r\n\0 \t\0"s, 0,
       ""},
      {"a zero byte before any statement", "\n\0USER_MAP1 = \"a\";"s, 0, zero_end(2) + none},
      {"a value with a zero byte", "// maps\nUSER_MAP1 = \"d\0m2\";\n"s, 0,
       zero_value("USER_MAP1", 2)},
      // Message lines that the line count leaves out.
      {"a line beyond the count", "NUM_USER_MOTD_LINES = \"2\"; USER_MOTD3_1 = \"welcome\";", 0,
       left_out("USER_MOTD3_1", 1, '2')},
      {"with the default count, every line",
       "USER_MOTD1_1 = \"hi\";\nUSER_MOTD5_6 = \"bye\";\nNUM_USER_MOTD_LINES = \"0\";\n", 0,
       left_out("USER_MOTD1_1", 1, '0') + left_out("USER_MOTD5_6", 2, '0')},
      {"the count after the whole text counts",
       "NUM_USER_MOTD_LINES = \"5\";\nUSER_MOTD4_1 = \"x\";\nUSER_MOTD3_1 = \"y\";\n"
       "NUM_USER_MOTD_LINES = \"3\";\n",
       0, left_out("USER_MOTD4_1", 2, '3') + again("NUM_USER_MOTD_LINES", 4)},
      {"lines within the count, and empty ones beyond it",
       "USER_MOTD3_1 = \"x\";\nNUM_USER_MOTD_LINES = \"3\";\nUSER_MOTD4_6 = \"\";\n", 0, ""},
      {"a line that begins with a zero byte is empty to the server",
       "NUM_USER_MOTD_LINES = \"1\";\nUSER_MOTD2_1 = \"\0x\";\n"s, 0,
       zero_value("USER_MOTD2_1", 2)},
      // Texts that set nothing, and variables set again.
      {"an empty file", "", 0, none},
      {"blanks and comments only", "// nothing set yet\n\n", 0, none},
      {"each repeat, in text order",
       "USER_MAP1 = \"a\";\nMAX_SUICIDES = \"4\";\nUSER_MAP1 = \"b\";\n\nMAX_SUICIDES\n= \"5\";\n"
       "USER_MAP1 = \"c\";\n",
       0, again("USER_MAP1", 3) + again("MAX_SUICIDES", 5) + again("USER_MAP1", 7)},
      // The order of the warnings.
      {"one statement: set again, then its zero byte, then its line left out",
       "NUM_USER_MOTD_LINES = \"1\";\nUSER_MOTD2_1 = \"a\";\nUSER_MOTD2_1 = \"b\0c\";\n"s, 0,
       left_out("USER_MOTD2_1", 2, '1') + again("USER_MOTD2_1", 3) + zero_value("USER_MOTD2_1", 3) +
           left_out("USER_MOTD2_1", 3, '1')},
      {"a comment between a name and its value comes after the statement",
       "USER_MOTD2_1 // the second row\rhidden\n= \"x\0y\";\n"s, 0,
       zero_value("USER_MOTD2_1", 1) + left_out("USER_MOTD2_1", 1, '0') + comment(1)},
      {"every warning, in order",
       sized("// note\rUSER_MAP1 = \"hidden\";\nUSER_MAP1 = \"a\"; USER_MAP1 = \"b\";\n"
             "USER_MOTD1_1 = \"c\0\";\n"
             "\0USER_MAP2 = \"x\";"s,
             16390),
       0,
       longer + comment(1) + again("USER_MAP1", 2) + zero_value("USER_MOTD1_1", 3) +
           left_out("USER_MOTD1_1", 3, '0') + zero_end(4)},
      // The look behind the zero goes on past any zeros to the end of the text.
      {"settings behind two zero bytes", "USER_MAP1 = \"a\";\0\0USER_MAP2 = \"b\";"s, 0,
       zero_end(1)},
      {"settings at the very end, behind zeros", "USER_MAP1 = \"a\";\n\0\0\0 \0x"s, 0, zero_end(2)},
      {"every warning of a text that sets nothing, in order",
       "// note\rUSER_MAP1 = \"a\";\n\0USER_MAP2 = \"x\";"s, 0, comment(1) + zero_end(2) + none},
      // A check that fails warns only of the length.
      {"no warning but the length before an error",
       sized("USER_MAP1 = \"a\";\nUSER_MAP1 = \"b\" ;\n", 16384), 1,
       longer + "Error: Expected ';' at line 2\nuserdefs.cfg:2: expected ; right after the "
                "closing \" of USER_MAP1's value, found a blank\n"},
      {"none after an error",
       "USER_MAP1 = \"a\";\nUSER_MAP1 = \"d\0m\";\n// c\rx\nUSER_MOTD3_1 = \"x\";\n"
       "NUM_USER_MOTD_LINES = \"9\";\n\0USER_MAP2 = \"x\";"s,
       1,
       "Error: Bad NUM_USER_MOTD_LINES\nuserdefs.cfg:5: NUM_USER_MOTD_LINES is \"9\"; it may be "
       "\"0\" to \"5\"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Game game(complete_progs().bytes, c.settings);
    RunResult result = game.run({"--check"});
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, c.status == 0 ? "userdefs.cfg: OK\n" : "");
    EXPECT_EQ(result.err, c.err);
    // Both streams into one file: the warnings come before the outcome.
    RunOptions combined;
    combined.args = {"--check"};
    combined.combined = true;
    EXPECT_EQ(game.run_with(combined).out, c.err + (c.status == 0 ? "userdefs.cfg: OK\n" : ""));
    // The same bytes on standard input.
    RunOptions piped;
    piped.args = {"--check", "-"};
    piped.in_from = game.file("userdefs.cfg");
    RunResult from_input = game.run_with(piped);
    std::string err = c.err;
    for (std::size_t at; (at = err.find("userdefs.cfg")) != std::string::npos;)
      err.replace(at, 12, "standard input");
    EXPECT_EQ(from_input.status, c.status) << "standard input";
    EXPECT_EQ(from_input.out, c.status == 0 ? "standard input: OK\n" : "") << "standard input";
    EXPECT_EQ(from_input.err, err) << "standard input";
    for (const char* mode : {"-n", ""}) {
      RunResult run = mode[0] == 0 ? game.run() : game.run({mode});
      EXPECT_EQ(run.err.find("Warning"), std::string::npos) << "varnel " << mode;
    }
    EXPECT_EQ(game.slots().err.find("Warning"), std::string::npos);
    EXPECT_EQ(game.settings_untouched(), "");
  }
}

// "varnel --check -" checks standard input, named "standard input", read as
// a file is read: every byte as it is, up to the same bound. "-" is always
// standard input, even beside a file of that name.
TEST(Check, StandardInput) {
  const std::string good =
      "// maps\r\nUSER_MAP1 = \"d\x1A\xFFm1\";\r\nNUM_USER_MOTD_LINES = \"1\";\r\n";
  std::string longer = good;
  longer.resize(16384, ' ');
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string out, err;
  } cases[] = {
      {"a good text, with CR LF, 0x1A and 0xFF",
       {"--check", "-"},
       good,
       0,
       "standard input: OK\n",
       ""},
      {"-t -", {"-t", "-"}, good, 0, "standard input: OK\n", ""},
      {"a bad text behind a 0x1A",
       {"--check", "-"},
       good + "\x1A USER_MAP2 = \"x\" ;",
       1,
       "",
       "Error: Unknown user var at line 4\nstandard input:4: \"\\x1A\" " + kNoVariable + "\n"},
      {"nothing",
       {"--check", "-"},
       "",
       0,
       "standard input: OK\n",
       "Warning: standard input sets no variable; a run gives every slot its default\n"},
      {"more than 16383 bytes",
       {"--check", "-"},
       longer,
       0,
       "standard input: OK\n",
       "Warning: standard input is longer than 16383 bytes; the rest is not read\n"},
      {"a repeat",
       {"--check", "-"},
       good + "USER_MAP1 = \"x\";\n",
       0,
       "standard input: OK\n",
       "Warning: standard input sets USER_MAP1 again at line 4\n"},
      {"the file named -, as ./-",
       {"--check", "./-"},
       good,
       0,
       "./-: OK\n",
       "Warning: ./- sets no variable; a run gives every slot its default\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The file named "-" holds comments alone: its check differs from the input's.
    Game game(complete_progs().bytes, "USER_MAP1 = \"dm1\" ;\n");
    write_file(game.file("-"), std::string("// a file named -\n"));
    write_file(game.file("input"), c.input);
    RunOptions options;
    options.args = c.args;
    options.in_from = game.file("input");
    RunResult result = game.run_with(options);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(game.progs_untouched(), "");
    EXPECT_EQ(game.settings_untouched(), "");
  }
}

TEST(Check, StandardInputThatCannotBeRead) {
  if (runs_under_runner() && !runner_runs_linux())
    GTEST_SKIP() << "a directory as standard input is a Linux process's own";
  Game game(std::nullopt, std::nullopt);
  ASSERT_EQ(mkdir(game.file("folder").c_str(), 0777), 0);
  RunOptions options;
  options.args = {"--check", "-"};
  options.in_from = game.file("folder");  // open, but every read fails (EISDIR)
  RunResult result = game.run_with(options);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "Error: Cannot read standard input\nstandard input: Is a directory\n");
}

}  // namespace
