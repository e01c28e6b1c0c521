// The programs' I/O: the standard streams, the files they read and write, and
// the one way out on an error. The only code that holds a file stream.
#pragma once

#include <cstddef>
#include <cstdio>

#include "core/error.h"
#include "core/image.h"

/// Makes every closed standard stream the null device, so that no file the
/// program opens can take its place; false when that cannot be done.
bool guard_standard_streams();

/// Opens `path` for reading only ("rb") when it is a regular file (a symbolic
/// link counts as what it points at), reads at most kLoadBound bytes of it
/// into the all-zero `buffer` and closes it: "Cannot open %s\n" for anything
/// else or a file that cannot be opened (a FIFO never blocks), "Cannot read
/// %s\n" on a read error. The file is never opened for writing, so it cannot
/// change.
Error load_read_only(const char* path, unsigned char* buffer, std::size_t& count);

/// Opens `path` for update ("r+b") as load_read_only opens it, prints
/// "Reading %s...\n" and reads it as load_read_only does; the stream stays
/// open.
Error load_bounded(const char* path, unsigned char* buffer, std::size_t& count, std::FILE*& stream);

/// Writes the image's `count` bytes over the start of the update `stream`
/// and closes it; "Cannot write progs.dat\n" when any of that fails.
Error write_back(std::FILE* stream, const ProgramImage& image);

/// "Cannot write standard output\n" unless everything printed on standard
/// output so far has reached it.
Error flush_output();

/// Flushes standard output, writes "Error: " and the error's text to standard
/// error and ends the process with status 1.
[[noreturn]] void fail(const Error& error);
