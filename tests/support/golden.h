// The golden game directories under tests/golden/: fixed inputs checked in as
// files, and what each command must give on them, recorded once and read by
// eye (tests/golden/record writes them again, by hand only).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "image_diff.h"
#include "progs_builder.h"

/// What a command gave: its exit status and both streams.
struct Transcript {
  std::string command;  ///< as the file shows it, e.g. "varnel -n"
  int status = 0;
  std::string out, err;
};

/// A transcript file: "$ COMMAND", "status N", then "--- standard output" and
/// "--- standard error", each followed by the stream's bytes; a stream that
/// does not end in a line feed is followed by "\ no line feed at the end".
Transcript parse_transcript(const std::string& text);

struct GoldenDir {
  std::string name;
  std::string path;
  Bytes progs;                 ///< progs.dat
  std::string settings;        ///< userdefs.cfg
  SlotPlaces places;           ///< layout.txt: where each slot lies
  std::optional<Bytes> after;  ///< after.dat: progs.dat after the run; none when the run fails
  /// The transcript named NAME.txt; std::nullopt when there is none.
  std::optional<Transcript> transcript(const std::string& name) const;
};

/// The names of the directories under tests/golden/, sorted.
std::vector<std::string> golden_names();
GoldenDir read_golden(const std::string& name);
