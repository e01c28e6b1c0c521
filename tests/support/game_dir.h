// The game directory of one end-to-end case: progs.dat and userdefs.cfg as
// the case gives them, the programs run there, and what became of the files.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "progs_builder.h"
#include "run_tool.h"

/// A fresh directory holding progs.dat and userdefs.cfg as given (std::nullopt
/// leaves a file out), dated back so that any write into them shows; removed
/// with everything in it at the end of its scope.
class Game {
 public:
  Game(std::optional<Bytes> progs, std::optional<std::string> settings);

  const std::string& path() const { return dir_.path; }
  std::string file(const std::string& name) const { return dir_.file(name); }

  /// Runs varnel there with `args`.
  RunResult run(const std::vector<std::string>& args = {}) const;
  /// Runs the program and arguments of `options` there.
  RunResult run_with(const RunOptions& options) const;
  /// Runs varnel-slots there with `args`.
  RunResult slots(const std::vector<std::string>& args = {}) const;

  /// progs.dat as it stands now.
  Bytes progs_now() const;
  /// "" when progs.dat holds the bytes it was given and nothing has written
  /// into it since, not even its own bytes; else what changed.
  std::string progs_untouched() const;
  /// The same for userdefs.cfg.
  std::string settings_untouched() const;
  /// Writes progs.dat anew with `bytes`, dated back; they are then the bytes
  /// it was given.
  void put_progs(const Bytes& bytes);

  const Bytes& progs() const { return *progs_; }
  const std::string& settings() const { return *settings_; }

 private:
  TempDir dir_;
  std::optional<Bytes> progs_;
  std::optional<std::string> settings_;
};
