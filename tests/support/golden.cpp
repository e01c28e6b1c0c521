// Reading the golden game directories.
#include "golden.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "run_tool.h"

namespace {

// Each heading includes its line feed, so the stream's bytes begin right behind it.
const std::string kOut = "--- standard output\n", kErr = "--- standard error\n";
const std::string kNoLineFeed = "\\ no line feed at the end\n";

std::string golden_root() { return VARNEL_SOURCE_DIR "/tests/golden"; }

// Takes the note off a stream that has no final line feed. The line feed before the note belongs
// to the file, not to the stream, so it goes too: "abc\n" and the note give "abc". The size test
// asks for that extra byte, which keeps the subtraction from wrapping.
std::string stream_in(const std::string& section) {
  if (section.size() >= kNoLineFeed.size() + 1 &&
      section.compare(section.size() - kNoLineFeed.size(), kNoLineFeed.size(), kNoLineFeed) == 0)
    return section.substr(0, section.size() - kNoLineFeed.size() - 1);
  return section;
}

// layout.txt: comment lines beginning with '#', then one line per slot:
// variable, offset, characters it holds, marker.
SlotPlaces read_layout(const std::string& path) {
  std::istringstream in(slurp(path));
  SlotPlaces places;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    SlotPlace place;
    // Fields are split at white space, so a marker is a single word; a missing field or an offset
    // that is no number throws.
    if (!(fields >> place.variable >> place.offset >> place.holds >> place.marker))
      throw std::runtime_error(path + ": a line that is no slot: " + line);
    places.push_back(place);
  }
  return places;
}

}  // namespace

Transcript parse_transcript(const std::string& text) {
  Transcript transcript;
  std::size_t line_end = text.find('\n');
  std::size_t out = text.find(kOut), err = text.find(kErr);
  // Standard output must come before standard error, as the pieces cut below take their lengths
  // from the differences of these positions.
  if (text.rfind("$ ", 0) != 0 || line_end == std::string::npos || out == std::string::npos ||
      err == std::string::npos || err < out)
    throw std::runtime_error("not a transcript:\n" + text);
  transcript.command = text.substr(2, line_end - 2);
  std::string status = text.substr(line_end + 1, out - line_end - 1);
  if (status.rfind("status ", 0) != 0) throw std::runtime_error("no status line:\n" + text);
  // What follows "status " still has its line feed, as in "2\n"; stoi stops there, and throws when
  // it finds no number.
  transcript.status = std::stoi(status.substr(7));
  transcript.out = stream_in(text.substr(out + kOut.size(), err - out - kOut.size()));
  transcript.err = stream_in(text.substr(err + kErr.size()));
  return transcript;
}

std::optional<Transcript> GoldenDir::transcript(const std::string& name) const {
  std::string file = path + "/" + name + ".txt";
  if (!std::filesystem::exists(file)) return std::nullopt;
  return parse_transcript(slurp(file));
}

std::vector<std::string> golden_names() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(golden_root()))
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  // The directory iterator gives the entries in no specified order.
  std::sort(names.begin(), names.end());
  return names;
}

GoldenDir read_golden(const std::string& name) {
  GoldenDir dir;
  dir.name = name;
  dir.path = golden_root() + "/" + name;
  // These three files must exist, as read_file throws on one it cannot open; after.dat alone may
  // be absent.
  dir.progs = read_file(dir.path + "/progs.dat");
  dir.settings = slurp(dir.path + "/userdefs.cfg");
  dir.places = read_layout(dir.path + "/layout.txt");
  if (std::filesystem::exists(dir.path + "/after.dat"))
    dir.after = read_file(dir.path + "/after.dat");
  return dir;
}
