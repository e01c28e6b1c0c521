// The bad-input sweep: thousands of generated game directories through the
// real binary. Whatever progs.dat and userdefs.cfg hold, a run either
// completes cleanly or fails with a message of the tool's form (the version
// message, or one line that names, where it names one, a line of the
// settings text), status 1 and progs.dat unchanged byte for byte. Every case
// comes from a fixed seed; a failing case is kept in sweep-failures/ beside
// the test binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "game_dir.h"
#include "image_diff.h"
#include "progs_builder.h"
#include "run_tool.h"
#include "tool_messages.h"

namespace {

// Directories per test; under an emulator each run is slower, so fewer.
std::size_t cases_per_test() { return runs_under_runner() ? 200 : 800; }

using Random = std::mt19937;

// A number from `low` to `high`, by arithmetic of our own on the generator's
// output, which the standard fixes for std::mt19937 (the library's
// distributions it leaves open): a seed gives the same cases everywhere.
std::size_t pick(Random& random, std::size_t low, std::size_t high) {
  return low + static_cast<std::size_t>(random() % (high - low + 1));
}

bool chance(Random& random, int percent) { return pick(random, 1, 100) <= std::size_t(percent); }

// The words of userdefs.cfg and the markers of progs.dat, the stuff of both files.
const std::vector<std::string> kWords = {"MAX_SUICIDES",
                                         "NUM_USER_MOTD_LINES",
                                         "USER_MOTD",
                                         "USER_MAP",
                                         "USER_MOTD1_1",
                                         "USER_MAP0",
                                         "=",
                                         ";",
                                         "\"",
                                         "//",
                                         "\\\"",
                                         "\\\\",
                                         "\\",
                                         "\n",
                                         "\r\n",
                                         " ",
                                         "\t",
                                         "_",
                                         "0",
                                         "1",
                                         "5",
                                         "6",
                                         "9",
                                         "\x1a",
                                         "\xff",
                                         "stag",
                                         "ntag",
                                         "ltag",
                                         "mtag",
                                         "tag",
                                         "ltag7",
                                         "mtag34",
                                         "mtag56",
                                         std::string(1, '\0')};

const std::string& any_word(Random& random) { return kWords[pick(random, 0, kWords.size() - 1)]; }

void insert_text(Bytes& bytes, std::size_t at, const std::string& text) {
  bytes.insert(bytes.begin() + at, text.begin(), text.end());
}

std::string marker_text(Random& random) {
  switch (pick(random, 0, 5)) {
    case 0: return "stag";
    case 1: return "ntag";
    case 2: return "ltag" + std::string(1, char('0' + pick(random, 0, 9)));
    case 3:
      return "mtag" + std::string(1, char('0' + pick(random, 0, 6))) +
             char('0' + pick(random, 0, 7));
    case 4: return std::string(1, char(pick(random, 0, 255))) + "tag";
    default: return "tag";
  }
}

// A complete image from the builder, with its slot offsets.
Progs valid_image(Random& random) {
  std::size_t first = pick(random, 0, 200), gap = pick(random, 0, 30);
  std::size_t size = first + 1632 + 42 * gap + pick(random, 0, 2000);
  if (chance(random, 5)) size = 16384 + pick(random, 1, 3000);  // longer than the bound
  Progs progs = complete_progs(size, first, gap, static_cast<unsigned>(random()));
  if (chance(random, 50))  // stock texts, as a server's file carries them
    for (std::size_t slot = 0; slot < kSlotsDocumented; ++slot) {
      std::size_t length = pick(random, 0, kDocumentedSlots[slot].holds);
      std::string text(length, 'a');
      for (char& c : text) c = char(pick(random, 'a', 's'));  // no 't': no marker
      lay_bytes(progs.bytes, progs.offsets[slot], text + '\0');
    }
  return progs;
}

Bytes mutated_image(Random& random) {
  Bytes bytes = valid_image(random).bytes;
  for (std::size_t n = pick(random, 1, 4); n > 0 && !bytes.empty(); --n) {
    std::size_t at = pick(random, 0, bytes.size() - 1);
    switch (pick(random, 0, 6)) {
      case 0: bytes[at] = static_cast<unsigned char>(pick(random, 0, 255)); break;
      case 1: lay_bytes(bytes, at, marker_text(random)); break;
      case 2: {  // one marker's letter or digit damaged
        std::size_t q = 0;
        for (std::size_t skip = pick(random, 0, 41); q + 3 <= bytes.size(); ++q)
          if (bytes[q] == 't' && bytes[q + 1] == 'a' && bytes[q + 2] == 'g' && skip-- == 0) break;
        if (q + 3 <= bytes.size() && q > 0) bytes[q - 1 + pick(random, 0, 3)] ^= 0x20;
        break;
      }
      case 3: bytes.resize(at); break;
      case 4: insert_text(bytes, at, std::string(pick(random, 1, 50), 'x')); break;
      case 5:
        bytes.erase(bytes.begin() + at, bytes.begin() + std::min(bytes.size(), at + 50));
        break;
      default: lay_bytes(bytes, pick(random, 0, 45), marker_text(random)); break;  // near the start
    }
  }
  return bytes;
}

// Random bytes with markers strewn over them; for half of the images all 42
// markers at random places, so that slots may overlap or reach the start.
Bytes random_image(Random& random) {
  Bytes bytes(pick(random, 0, 3000));
  for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(pick(random, 0, 255));
  if (chance(random, 50)) {
    // Markers apart from each other, slots wherever they fall.
    bytes.resize(pick(random, 300, 12000));
    std::vector<std::pair<std::size_t, std::size_t>> laid;
    for (const DocumentedSlot& slot : kDocumentedSlots) {
      const std::string marker = slot.marker;
      for (int attempt = 0; attempt < 50; ++attempt) {
        std::size_t at = pick(random, 0, bytes.size() - marker.size());
        if (std::none_of(laid.begin(), laid.end(), [&](const auto& span) {
              return at < span.second && span.first < at + marker.size();
            })) {
          lay_bytes(bytes, at, marker);
          laid.push_back({at, at + marker.size()});
          break;
        }
      }
    }
  } else {
    for (std::size_t n = pick(random, 0, 60); n > 0 && !bytes.empty(); --n)
      lay_bytes(bytes, pick(random, 0, bytes.size() - 1), marker_text(random));
  }
  return bytes;
}

// A value of `length` characters: printable bytes, bytes with bit 7 set and
// the two escapes, never a plain quote or backslash.
std::string value_text(Random& random, std::size_t length) {
  std::string value;
  for (std::size_t n = length; n > 0; --n) {
    char c = char(pick(random, ' ', '~'));
    if (chance(random, 5))
      value += chance(random, 50) ? "\\\"" : "\\\\";
    else if (chance(random, 5))
      value += char(pick(random, 0x80, 0xFF));
    else
      value += c == '"' || c == '\\' ? '.' : c;
  }
  return value;
}

std::string blanks(Random& random) {
  const char* choices[] = {"", " ", "\n", "\r\n", "\t", " // a comment\n", "\n\n"};
  return choices[pick(random, 0, 6)];
}

std::string valid_settings(Random& random) {
  std::string text = blanks(random);
  if (chance(random, 80))
    text += "NUM_USER_MOTD_LINES" + blanks(random) + "=" + blanks(random) + "\"" +
            char('0' + pick(random, 0, 5)) + "\";" + blanks(random);
  for (std::size_t n = pick(random, 0, 15); n > 0; --n) {
    std::size_t slot = pick(random, 0, kSlotsDocumented - 1);
    // A message line of 40 characters has no room for its line feed: rarely.
    std::size_t length = row_of(slot) > 0 ? (chance(random, 3) ? 40 : pick(random, 0, 39))
                                          : pick(random, 0, kDocumentedSlots[slot].holds);
    text += kDocumentedSlots[slot].variable + blanks(random) + "=" + blanks(random) + "\"" +
            value_text(random, length) + "\";" + blanks(random);
  }
  return text;
}

std::string mutated_settings(Random& random) {
  std::string text = valid_settings(random);
  for (std::size_t n = pick(random, 1, 3); n > 0; --n) {
    std::size_t at = pick(random, 0, text.size());
    switch (pick(random, 0, 4)) {
      case 0: text.insert(at, any_word(random)); break;
      case 1: text.erase(at, pick(random, 1, 10)); break;
      case 2:
        if (at < text.size()) text[at] = char(pick(random, 0, 255));
        break;
      case 3: text.resize(at); break;
      default: text.insert(at, std::string(pick(random, 1, 45), 'w')); break;
    }
  }
  return text;
}

std::string random_settings(Random& random) {
  std::string text;
  for (std::size_t n = pick(random, 0, 40); n > 0; --n)
    text += chance(random, 70) ? any_word(random) : std::string(1, char(pick(random, 0, 255)));
  return text;
}

std::string any_settings(Random& random) {
  switch (pick(random, 0, 2)) {
    case 0: return valid_settings(random);
    case 1: return mutated_settings(random);
    default: return random_settings(random);
  }
}

// What a sweep saw, for the report at its end.
struct Tally {
  std::size_t completed = 0, failed = 0, broken = 0;
  std::map<std::string, std::size_t> messages;  // by text up to its first field
};

// The lines of the settings text as the tool reads it: at most 16383 bytes,
// the last byte of its buffer being kept for the zero that ends the text.
std::size_t lines_read(const std::string& userdefs) {
  std::size_t read = std::min<std::size_t>(userdefs.size(), 16383);
  return 1 + static_cast<std::size_t>(std::count(userdefs.begin(), userdefs.begin() + read, '\n'));
}

// "" when `message`, the text behind "Error: ", has the form of the tool's
// messages: the version message, or one line of printable text ending in its
// line feed, whose " at line N" ending, where it has one, names a line from 1
// to `lines` in plain digits; else what is wrong with it.
std::string message_fault(const std::string& message, std::size_t lines) {
  if (message == kVersionText) return "";
  if (message.empty() || message.back() != '\n')
    return "failed with a message that does not end in a line feed";
  const std::string text = message.substr(0, message.size() - 1);
  if (text.empty()) return "failed with an empty message";
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; }))
    return "failed with a message of more than one line or with bytes that are not printable";
  const std::string at_line = " at line ";
  std::size_t at = text.rfind(at_line);
  if (at == std::string::npos) return "";
  const std::string number = text.substr(at + at_line.size());
  if (number.empty() || number.size() > 9 || number[0] == '0' ||
      !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return "failed with a message whose line number is not plain digits";
  std::size_t line = std::stoul(number);
  if (line > lines)
    return "failed at line " + number + " of a settings text of " + std::to_string(lines) +
           " lines";
  return "";
}

// Runs one game directory, made from the generator seeded with `seed`, and
// checks every promise; `slots` are the offsets of a builder image's slots,
// empty when the image was mutated or random.
void sweep_case(const std::string& name, unsigned seed, const Bytes& progs,
                const std::string& userdefs, const SlotOffsets* slots, Tally& tally) {
  Game game(progs, userdefs);
  RunResult result = game.run();
  Bytes after = game.progs_now();
  const std::size_t bound = 16384;

  std::vector<std::string> faults;
  bool sanitizer = result.err.find("runtime error") != std::string::npos ||
                   result.err.find("AddressSanitizer") != std::string::npos;
  if (sanitizer) faults.push_back("a sanitizer report");
  if (result.status == 0) {
    ++tally.completed;
    if (result.out != kSuccess) faults.push_back("completed with other output");
    if (!result.err.empty()) faults.push_back("completed with text on standard error");
    if (after.size() != progs.size())
      faults.push_back("the file length changed");
    else if (!std::equal(after.begin() + std::min(after.size(), bound), after.end(),
                         progs.begin() + std::min(progs.size(), bound)))
      faults.push_back("bytes past the bound changed");
    if (slots != nullptr && after.size() == progs.size()) {
      if (std::string changed = outside_slots_difference(after, progs, *slots); !changed.empty())
        faults.push_back("a byte outside the slots changed: " + changed);
      unsigned char count = after[(*slots)[slot_of("NUM_USER_MOTD_LINES")]];
      if (count < '3' || count > '5') faults.push_back("the line count is not 3, 4 or 5");
    }
    // A second run over the result with the same settings changes nothing.
    RunResult again = game.run();
    if (again.status != 0 || game.progs_now() != after)
      faults.push_back("a second run gave another result");
  } else if (result.status == 1) {
    ++tally.failed;
    const std::string prefix = "Error: ";
    std::string message = result.err.substr(std::min(result.err.size(), prefix.size()));
    if (result.err.compare(0, prefix.size(), prefix) != 0)
      faults.push_back("failed without \"Error: \" in front of its message");
    else if (std::string fault = message_fault(message, lines_read(userdefs)); !fault.empty())
      faults.push_back(fault);
    // A file that lacks a slot or whose slots overlap is refused before
    // userdefs.cfg is read.
    const bool refused_file =
        message == kVersionText ||
        (message.rfind("The slots of ", 0) == 0 && message.ends_with(" overlap in progs.dat\n"));
    std::string expected_out = kBanner + kReadProgs + (refused_file ? "" : kReadUser);
    if (result.out != expected_out) faults.push_back("failed with other progress output");
    ++tally.messages[message.substr(0, message.find_first_of("0123456789'\"\n"))];
    std::string changes = game.progs_untouched();
    if (!changes.empty()) faults.push_back("on a failure, " + changes);
  } else {
    faults.push_back("exit status " + std::to_string(result.status));
  }
  if (faults.empty()) return;

  ++tally.broken;
  std::filesystem::path kept = std::filesystem::path("sweep-failures") / name;
  std::filesystem::create_directories(kept);
  write_file((kept / "progs.dat").string(), progs);
  write_file((kept / "userdefs.cfg").string(), userdefs);
  std::string all;
  for (const std::string& fault : faults) all += "\n  " + fault;
  ADD_FAILURE() << name << " (std::mt19937 seeded with " << seed << "):" << all << "\nstatus "
                << result.status << ", standard output:\n"
                << result.out << "standard error:\n"
                << result.err << "\n(kept in " << std::filesystem::absolute(kept).string() << ")";
}

// Sweeps `cases` directories made by `make`, which fills in progs.dat,
// userdefs.cfg and, for an intact builder image, its slot offsets.
template <typename Make>
void sweep(const char* suite, unsigned seed, Make make) {
  Tally tally;
  std::size_t cases = cases_per_test();
  for (std::size_t i = 0; i < cases && tally.broken < 5; ++i) {
    const unsigned case_seed = seed * 100003u + static_cast<unsigned>(i);
    Random random(case_seed);
    Bytes progs;
    std::string userdefs;
    SlotOffsets slots{};
    bool intact = make(random, progs, userdefs, slots);
    sweep_case(std::string(suite) + "-" + std::to_string(i), case_seed, progs, userdefs,
               intact ? &slots : nullptr, tally);
  }
  std::printf("%s: %zu directories, %zu completed, %zu failed cleanly\n", suite,
              tally.completed + tally.failed, tally.completed, tally.failed);
  for (const auto& [message, count] : tally.messages)
    std::printf("  %5zu  %s\n", count, message.c_str());
  EXPECT_EQ(tally.broken, 0u);
}

TEST(Sweep, CompleteImagesWithWellFormedSettings) {
  sweep("complete-wellformed", 1,
        [](Random& random, Bytes& progs, std::string& userdefs, SlotOffsets& at) {
          Progs image = valid_image(random);
          progs = image.bytes;
          at = image.offsets;
          userdefs = valid_settings(random);
          return true;
        });
}

TEST(Sweep, CompleteImagesWithMutatedSettings) {
  sweep("complete-mutated", 2,
        [](Random& random, Bytes& progs, std::string& userdefs, SlotOffsets& at) {
          Progs image = valid_image(random);
          progs = image.bytes;
          at = image.offsets;
          userdefs = chance(random, 80) ? mutated_settings(random) : random_settings(random);
          return true;
        });
}

TEST(Sweep, MutatedImages) {
  sweep("mutated-image", 3, [](Random& random, Bytes& progs, std::string& userdefs, SlotOffsets&) {
    progs = mutated_image(random);
    userdefs = any_settings(random);
    return false;
  });
}

TEST(Sweep, RandomImages) {
  sweep("random-image", 4, [](Random& random, Bytes& progs, std::string& userdefs, SlotOffsets&) {
    progs = random_image(random);
    userdefs = any_settings(random);
    return false;
  });
}

}  // namespace
