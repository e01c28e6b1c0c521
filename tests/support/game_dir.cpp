// The one game-directory helper of the end-to-end tests.
#include "game_dir.h"

// The directory in dir_ is declared first, so it exists before either file is written. write_file
// also sets the fixed modification time that the untouched checks compare later.
Game::Game(std::optional<Bytes> progs, std::optional<std::string> settings)
    : progs_(std::move(progs)), settings_(std::move(settings)) {
  if (progs_) write_file(file("progs.dat"), *progs_);
  if (settings_) write_file(file("userdefs.cfg"), *settings_);
}

RunResult Game::run(const std::vector<std::string>& args) const {
  RunOptions options;
  options.args = args;
  return run_varnel(path(), options);
}

RunResult Game::run_with(const RunOptions& options) const { return run_varnel(path(), options); }

RunResult Game::slots(const std::vector<std::string>& args) const {
  RunOptions options;
  options.args = args;
  options.binary_variable = "VARNEL_SLOTS_BIN";
  return run_varnel(path(), options);
}

Bytes Game::progs_now() const { return read_file(file("progs.dat")); }

// A progs.dat that was never given counts as untouched only while it is still absent; a given one
// is checked for length, bytes and modification time.
std::string Game::progs_untouched() const {
  if (!progs_) return file_exists(file("progs.dat")) ? "progs.dat was made" : "";
  return untouched(file("progs.dat"), *progs_);
}

std::string Game::settings_untouched() const {
  if (!settings_) return file_exists(file("userdefs.cfg")) ? "userdefs.cfg was made" : "";
  return untouched(file("userdefs.cfg"), Bytes(settings_->begin(), settings_->end()));
}

// Replaces the expected bytes along with the file, so progs_untouched() compares with the new
// image even if the case began without one.
void Game::put_progs(const Bytes& bytes) {
  progs_ = bytes;
  write_file(file("progs.dat"), bytes);
}
