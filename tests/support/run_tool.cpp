// Process handling for the end-to-end tests: fork, exec, wait, and the files
// that hold each stream.
#include "run_tool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <utility>

extern char** environ;

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "varnel-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path = pattern;
  // An unprivileged run must be able to enter the directory.
  chmod(path.c_str(), 0777);
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

namespace {

// The modification time that write_file gives every file it writes.
constexpr time_t kWrittenAt = 1000000000;  // 2001-09-09

}  // namespace

void write_file(const std::string& path, const Bytes& bytes) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
  }
  const timespec times[2] = {{kWrittenAt, 0}, {kWrittenAt, 0}};
  if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
    throw std::runtime_error("cannot date " + path);
}

std::string untouched(const std::string& path, const Bytes& bytes) {
  Bytes now = read_file(path);
  if (now.size() != bytes.size())
    return path + " has " + std::to_string(now.size()) + " bytes instead of " +
           std::to_string(bytes.size());
  auto differs = std::mismatch(now.begin(), now.end(), bytes.begin());
  if (differs.first != now.end())
    return path + " differs at offset " + std::to_string(differs.first - now.begin());
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return "cannot stat " + path;
  if (status.st_mtim.tv_sec != kWrittenAt || status.st_mtim.tv_nsec != 0)
    return path + " was written: its modification time changed";
  return "";
}

void write_file(const std::string& path, const std::string& text) {
  write_file(path, Bytes(text.begin(), text.end()));
}

Bytes read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool file_exists(const std::string& path) { return std::filesystem::exists(path); }

std::string tool_from_env(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? "" : value;
}

bool runs_under_runner() { return !tool_from_env("VARNEL_RUNNER").empty(); }

bool runner_runs_linux() { return !tool_from_env("VARNEL_RUNNER_IS_LINUX").empty(); }

bool is_windows_program(const std::string& binary) {
  return binary.size() >= 4 && binary.compare(binary.size() - 4, 4, ".exe") == 0;
}

// Under a runner as root the tool cannot drop to another user: wine, for one,
// refuses to run in a prefix that belongs to root.
bool can_run_unprivileged() {
  return geteuid() != 0 ||
         ((!runs_under_runner() || runner_runs_linux()) && access("/usr/bin/setpriv", X_OK) == 0);
}

namespace {

std::vector<std::string> split_words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::string slurp(const std::string& path) {
  Bytes bytes = read_file(path);
  return std::string(bytes.begin(), bytes.end());
}

// A Windows program writes its console streams in text mode, every line feed
// as CR LF; mapping each CR LF back to LF gives exactly the bytes it wrote (a
// lone CR stays), so one table of expected texts serves every build.
std::string as_written(const std::string& console) {
  std::string text;
  for (std::size_t i = 0; i < console.size(); ++i)
    if (!(console[i] == '\r' && i + 1 < console.size() && console[i + 1] == '\n'))
      text += console[i];
  return text;
}

}  // namespace

RunResult run_varnel(const std::string& dir, const RunOptions& options) {
  std::string binary = tool_from_env(options.binary_variable);
  if (binary.empty())
    throw std::runtime_error(std::string(options.binary_variable) + " is not set");
  std::vector<std::string> command;
  if (options.unprivileged && geteuid() == 0)
    command = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
  for (const std::string& word : split_words(tool_from_env("VARNEL_RUNNER")))
    command.push_back(word);
  command.push_back(binary);
  for (const std::string& arg : options.args) command.push_back(arg);

  // Stream files live outside the game directory, so the tool never sees them.
  TempDir streams;
  std::string out_path = streams.file("out"), err_path = streams.file("err");

  std::vector<char*> argv;
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  // An extra entry replaces an inherited one of its name: the first entry of
  // a name is the one a program's getenv sees.
  auto name_of = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> env_storage;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    bool replaced = false;
    for (const std::string& extra : options.environment)
      replaced = replaced || name_of(extra) == name_of(*entry);
    if (!replaced) env_storage.push_back(*entry);
  }
  for (const std::string& entry : options.environment) env_storage.push_back(entry);
  std::vector<char*> envp;
  for (std::string& entry : env_storage) envp.push_back(entry.data());
  envp.push_back(nullptr);

  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int out = options.out_to.empty() ? open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666)
                                     : open(options.out_to.c_str(), O_WRONLY);
    int err = options.combined ? out : open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    int in = open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0 || chdir(dir.c_str()) != 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    for (int fd : {in, out, err})
      if (fd > 2) close(fd);
    for (int fd : options.closed) close(fd);
    // A tool blocked for good (on a FIFO, say) ends the test instead of hanging it.
    alarm(60);
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  int wait_status = 0;
  if (waitpid(pid, &wait_status, 0) != pid) throw std::runtime_error("waitpid failed");
  RunResult result;
  result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  result.out = options.out_to.empty() ? slurp(out_path) : "";
  result.err = options.combined ? "" : slurp(err_path);
  if (is_windows_program(binary) && !options.console_line_ends) {
    result.out = as_written(result.out);
    result.err = as_written(result.err);
  }
  return result;
}
