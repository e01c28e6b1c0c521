// Process handling for the end-to-end tests: fork, exec, wait, and the files
// that hold each stream.
#include "run_tool.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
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

std::string slurp(const std::string& path) {
  Bytes bytes = read_file(path);
  return std::string(bytes.begin(), bytes.end());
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

namespace {

// The first directory on the way to `dir`, `dir` itself included, that other
// users cannot search, with its mode; "" when they can search them all.
std::string closed_to_others(const std::string& dir) {
  std::filesystem::path at;
  for (const std::filesystem::path& part : std::filesystem::absolute(dir).lexically_normal()) {
    at /= part;
    struct stat status;
    if (stat(at.c_str(), &status) != 0) return at.string() + " (cannot stat it)";
    if ((status.st_mode & S_IXOTH) == 0) {
      char mode[8];
      std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
      return at.string() + " (mode " + mode + ")";
    }
  }
  return "";
}

// The copies that runs dropping root start, made once per test process in a
// fresh directory of the temporary directory, readable and executable by
// every user; the process that made them removes them as it ends. A copy
// keeps the bytes and the name of its original, so the run is the same
// program's.
class Copies {
 public:
  Copies() = default;
  Copies(const Copies&) = delete;
  Copies& operator=(const Copies&) = delete;
  ~Copies() {
    std::error_code ignored;
    if (!dir_.empty() && getpid() == owner_) std::filesystem::remove_all(dir_, ignored);
  }

  std::string of(const std::string& original) {
    auto made = made_.find(original);
    if (made != made_.end()) return made->second;
    if (dir_.empty()) {
      std::string pattern =
          (std::filesystem::temp_directory_path() / "varnel-unprivileged-XXXXXX").string();
      if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
      dir_ = pattern;
      owner_ = getpid();
      chmod(dir_.c_str(), 0755);
    }
    // A folder of its own for each copy, as two originals may share a name.
    std::filesystem::path folder = std::filesystem::path(dir_) / std::to_string(made_.size());
    std::filesystem::create_directory(folder);
    chmod(folder.c_str(), 0755);
    std::filesystem::path copy = folder / std::filesystem::path(original).filename();
    std::filesystem::copy_file(original, copy);
    chmod(copy.c_str(), 0755);
    return made_[original] = copy.string();
  }

 private:
  std::string dir_;
  pid_t owner_ = 0;
  std::map<std::string, std::string> made_;
};

Copies& copies() {
  static Copies made;
  return made;
}

// A list of libraries to preload (separated by colons or blanks, as ld.so
// takes them) with each path in it replaced by its copy.
std::string preload_copies(const std::string& list) {
  std::string result, path;
  auto flush = [&] {
    result += path.find('/') == std::string::npos ? path : copies().of(path);
    path.clear();
  };
  for (char c : list) {
    if (c == ':' || c == ' ') {
      flush();
      result += c;
    } else {
      path += c;
    }
  }
  flush();
  return result;
}

}  // namespace

// Root is dropped with setpriv to the user and group 65534 (nobody). Under a
// runner it cannot be dropped: wine, for one, refuses to run in a prefix that
// belongs to root.
std::string no_unprivileged_user() {
  if (geteuid() != 0) return "";
  if (runs_under_runner() && !runner_runs_linux())
    return "running as root under a runner that cannot drop it (wine runs only as its "
           "prefix's owner): file modes do not stop root";
  if (access("/usr/bin/setpriv", X_OK) != 0)
    return "running as root without /usr/bin/setpriv to drop it: file modes do not stop root";
  const std::string temp = std::filesystem::temp_directory_path().string();
  if (std::string closed = closed_to_others(temp); !closed.empty())
    return "running as root, and the unprivileged user that makes file modes hold cannot "
           "reach the temporary directory " +
           temp + ": others cannot search " + closed +
           " (set TMPDIR to a directory that they can search, such as /tmp)";
  struct statvfs volume;
  if (statvfs(temp.c_str(), &volume) == 0 && (volume.f_flag & ST_NOEXEC) != 0)
    return "running as root, and the temporary directory " + temp +
           " is mounted noexec: the unprivileged user cannot start the copies of the "
           "programs made there (set TMPDIR to a directory elsewhere)";
  return "";
}

bool can_run_unprivileged() { return no_unprivileged_user().empty(); }

namespace {

std::vector<std::string> split_words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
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

#ifdef VARNEL_COVERAGE_RUNS
// The counts of an instrumented program that ran as another user, written
// below `prefix` (GCOV_PREFIX): that user cannot write the build's own .gcda
// files, nor perhaps reach them. They are kept in a directory of their own
// in the build tree, one per run, which the coverage report reads with the
// rest.
void keep_counts(const std::filesystem::path& prefix) {
  if (!std::filesystem::exists(prefix)) return;
  std::filesystem::create_directories(VARNEL_COVERAGE_RUNS);
  std::string kept = (std::filesystem::path(VARNEL_COVERAGE_RUNS) / "run-XXXXXX").string();
  if (mkdtemp(kept.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  std::filesystem::copy(prefix, kept, std::filesystem::copy_options::recursive);
}
#endif

}  // namespace

RunResult run_varnel(const std::string& dir, const RunOptions& options) {
  std::string binary = tool_from_env(options.binary_variable);
  if (binary.empty())
    throw std::runtime_error(std::string(options.binary_variable) + " is not set");
  // Dropping root, the run starts copies of what it names, which the
  // unprivileged user can reach wherever the build lies.
  const bool drop_root = options.unprivileged && geteuid() == 0;
  if (drop_root) {
    if (std::string reason = no_unprivileged_user(); !reason.empty())
      throw std::runtime_error("cannot run unprivileged: " + reason);
    if (std::string closed = closed_to_others(dir); !closed.empty())
      throw std::runtime_error("cannot run unprivileged: others cannot search " + closed +
                               " on the way to the game directory " + dir);
  }
  auto reachable = [&](const std::string& file) {
    return drop_root && file.find('/') != std::string::npos ? copies().of(file) : file;
  };
  std::vector<std::string> command;
  if (drop_root)
    command = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
  std::vector<std::string> runner = split_words(tool_from_env("VARNEL_RUNNER"));
  for (std::size_t i = 0; i < runner.size(); ++i)
    command.push_back(i == 0 ? reachable(runner[i]) : runner[i]);
  command.push_back(reachable(binary));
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
#ifdef VARNEL_COVERAGE_LIMITS
  // An instrumented program writes its counts under the limits too; the
  // library lifts them for those alone (tests/support/gcov_limits.c).
  if (options.file_size_limit >= 0 || options.open_files_limit >= 0) {
    auto preload = std::find_if(env_storage.begin(), env_storage.end(),
                                [&](const auto& entry) { return name_of(entry) == "LD_PRELOAD"; });
    if (preload == env_storage.end())
      env_storage.push_back("LD_PRELOAD=" VARNEL_COVERAGE_LIMITS);
    else
      *preload += ":" VARNEL_COVERAGE_LIMITS;
  }
#endif
#ifdef VARNEL_COVERAGE_RUNS
  // Another user writes the counts of an instrumented program below a
  // directory of the run's own, at the paths of the build's .gcda files.
  const std::string gcov_prefix = streams.file("gcov");
  if (drop_root) {
    std::erase_if(env_storage, [&](const std::string& entry) {
      return name_of(entry) == "GCOV_PREFIX" || name_of(entry) == "GCOV_PREFIX_STRIP";
    });
    env_storage.push_back("GCOV_PREFIX=" + gcov_prefix);
  }
#endif
  if (drop_root)
    for (std::string& entry : env_storage)
      for (std::string name : {"LD_PRELOAD", "VARNEL_PRELOAD"})
        if (name_of(entry) == name)
          entry = name + "=" + preload_copies(entry.substr(name.size() + 1));
  std::vector<char*> envp;
  for (std::string& entry : env_storage) envp.push_back(entry.data());
  envp.push_back(nullptr);

  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int out = options.out_fd >= 0      ? dup(options.out_fd)
              : options.out_to.empty() ? open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666)
                                       : open(options.out_to.c_str(), O_WRONLY);
    int err = options.combined ? out : open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    int in = open(options.in_from.empty() ? "/dev/null" : options.in_from.c_str(), O_RDONLY);
    if (out < 0 || err < 0 || in < 0 || chdir(dir.c_str()) != 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    for (int fd : {in, out, err})
      if (fd > 2) close(fd);
    for (int fd : options.closed) close(fd);
    // A tool blocked for good (on a FIFO, say) ends the test instead of hanging it.
    alarm(60);
    if (options.file_size_limit >= 0) {
      struct rlimit limit;
      getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = static_cast<rlim_t>(options.file_size_limit);
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
    }
    if (options.open_files_limit >= 0) {
      struct rlimit limit;
      getrlimit(RLIMIT_NOFILE, &limit);
      limit.rlim_cur = static_cast<rlim_t>(options.open_files_limit);
      if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(125);
    }
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  int wait_status = 0;
  if (waitpid(pid, &wait_status, 0) != pid) throw std::runtime_error("waitpid failed");
#ifdef VARNEL_COVERAGE_RUNS
  if (drop_root) keep_counts(gcov_prefix);
#endif
  RunResult result;
  result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  result.out = options.out_to.empty() && options.out_fd < 0 ? slurp(out_path) : "";
  result.err = options.combined ? "" : slurp(err_path);
  if (is_windows_program(binary) && !options.console_line_ends) {
    result.out = as_written(result.out);
    result.err = as_written(result.err);
  }
  return result;
}
