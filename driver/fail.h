// The programs' one way out on an error; only their top level calls it.
#pragma once

/// Flushes standard output, writes "Error: " and the formatted message to
/// standard error and ends the process with status 1.
[[noreturn]] void fail(const char* format, ...) __attribute__((format(printf, 1, 2)));
