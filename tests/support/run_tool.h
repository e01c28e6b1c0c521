// Running the built varnel end to end in a fresh temporary directory.
#pragma once

#include <string>
#include <vector>

#include "progs_builder.h"

/// A fresh directory, removed with everything in it at the end of its scope.
struct TempDir {
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string path;
  std::string file(const std::string& name) const { return path + "/" + name; }
};

/// Writes the file, then dates its modification time back to a fixed day in
/// the past, so that any later write into it shows, even one of its own bytes.
void write_file(const std::string& path, const Bytes& bytes);
void write_file(const std::string& path, const std::string& text);
Bytes read_file(const std::string& path);
/// The same bytes as a string.
std::string slurp(const std::string& path);

/// "" when the file at `path` holds `bytes` and nothing has written into it
/// since write_file made it; else what changed.
std::string untouched(const std::string& path, const Bytes& bytes);
bool file_exists(const std::string& path);

/// How the tool is run: with extra arguments, both streams into one file,
/// or as an unprivileged user (so that file modes hold when tests run as root).
struct RunOptions {
  std::vector<std::string> args;
  bool combined = false;
  bool unprivileged = false;
  std::vector<std::string> environment;        ///< NAME=value entries; each replaces its namesake
  const char* binary_variable = "VARNEL_BIN";  ///< environment variable naming the program
  bool console_line_ends = false;   ///< keep the CR LF that a Windows program's console gets
  std::vector<int> closed;          ///< standard descriptors (0, 1, 2) the program starts without
  std::string out_to;               ///< a file for standard output instead of `out`, e.g. /dev/full
  int out_fd = -1;                  ///< a descriptor of the test's for standard output instead
  std::string in_from;              ///< a file for standard input instead of /dev/null
  long long file_size_limit = -1;   ///< the soft limit (RLIMIT_FSIZE) in bytes; -1 leaves it
  long long open_files_limit = -1;  ///< the soft limit of descriptors (RLIMIT_NOFILE); -1 leaves it
};

struct RunResult {
  int status;       ///< exit status, or -1 when the process did not exit normally
  std::string out;  ///< standard output; both streams when combined
  std::string err;  ///< standard error; empty when combined
};

/// Runs the program named by `options.binary_variable` (through VARNEL_RUNNER
/// when set) in `dir`; a program still running after a minute is killed
/// (status -1). The console streams of a Windows program (.exe) come
/// back with LF for its CR LF, as the program wrote them.
RunResult run_varnel(const std::string& dir, const RunOptions& options = {});

/// The binary named by the environment variable `name`, "" when unset.
std::string tool_from_env(const char* name);

/// True when VARNEL_RUNNER names a program that runs the tool (an emulator such
/// as wine): cases that rely on Linux processes of the tool itself, such as
/// preloaded libraries, cannot hold then.
bool runs_under_runner();

/// True when VARNEL_RUNNER_IS_LINUX is set: the runner runs a Linux program
/// (an emulator such as qemu-user), so file modes and Linux devices hold for
/// the tool as natively, and the runner hands a library to preload on to it.
bool runner_runs_linux();

/// True when `binary` names a Windows program (.exe), whose console streams
/// end their lines in CR LF.
bool is_windows_program(const std::string& binary);

/// "" when a run with RunOptions::unprivileged makes file modes hold: the
/// tests do not run as root, or root can be dropped to an unprivileged user
/// who can reach the game directories; otherwise why not, as a skip reason.
/// Dropping root, the run starts copies of the program, of the runner and of
/// the library to preload (LD_PRELOAD, VARNEL_PRELOAD), made once per test
/// process in a directory of the temporary directory that every user may
/// read, so that a build in a private directory (root's home) is reachable.
std::string no_unprivileged_user();

/// True when no_unprivileged_user() gives no reason.
bool can_run_unprivileged();
