// The fault library preloaded into the tool: options that load it, and the
// calls to files that it logs.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "run_tool.h"

/// The skip reason for runs that the fault library cannot reach, "" otherwise.
/// The programs tested are linked statically, and load no library at all, in
/// the portable build (VARNEL_STATIC_PROGRAMS, from the build); a cross
/// build's suite over its static programs runs the native build's test
/// program, and says so in the environment (VARNEL_STATIC_PROGRAMS=1).
inline std::string no_fault_library() {
  if (runs_under_runner() && !runner_runs_linux())
    return "the fault library is preloaded into Linux processes; the program that "
           "VARNEL_RUNNER runs (wine) does not load it";
  if (VARNEL_STATIC_PROGRAMS || tool_from_env("VARNEL_STATIC_PROGRAMS") == "1")
    return "varnel is linked statically: it loads no library, so none can be preloaded";
  return "";
}

/// The fault library for the tool: VARNEL_FAULT_SHIM in the environment (a
/// cross build's own), else the one this build made.
inline std::string fault_library() {
  std::string chosen = tool_from_env("VARNEL_FAULT_SHIM");
  return chosen.empty() ? VARNEL_FAULT_SHIM : chosen;
}

/// `options` with the fault library preloaded: `call` (from 1) is the call to
/// fail, 0 for none; `log` names a file for the list of calls the run made.
/// AddressSanitizer wants its runtime first in the list of libraries; the
/// fault library defines none of the functions it intercepts for itself (no
/// allocation), so that check is turned off.
inline RunOptions with_fault(long call, const std::string& log = "", RunOptions options = {}) {
  std::string asan = tool_from_env("ASAN_OPTIONS");
  // A runner hands the library on to the program it runs (VARNEL_PRELOAD):
  // preloaded into the runner itself, it would not load.
  const char* preload = runs_under_runner() ? "VARNEL_PRELOAD=" : "LD_PRELOAD=";
  options.environment.push_back(preload + fault_library());
  options.environment.push_back("ASAN_OPTIONS=" + asan + (asan.empty() ? "" : ":") +
                                "verify_asan_link_order=0");
  if (call > 0) options.environment.push_back("VARNEL_FAULT_CALL=" + std::to_string(call));
  if (!log.empty()) options.environment.push_back("VARNEL_FAULT_LOG=" + log);
  return options;
}

/// One call of the tool's streams to a file, as the fault library logs it.
struct Call {
  std::string kind;  ///< open, read, write, seek or close
  std::string file;
  long bytes;  ///< read or written
};

inline std::vector<Call> read_log(const std::string& path) {
  std::ifstream in(path);
  std::vector<Call> calls;
  for (Call call; in >> call.kind >> call.file >> call.bytes;) calls.push_back(call);
  return calls;
}
