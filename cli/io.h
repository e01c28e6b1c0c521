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

/// Opens `path` with the stream mode `mode` ("rb" or "r+b") into `stream` when
/// it is a regular file (a symbolic link counts as what it points at); "Cannot
/// open %s\n" when it cannot be opened or is anything else. Never blocks on a FIFO.
Error open_regular(const char* path, const char* mode, std::FILE*& stream);

/// Reads at most kLoadBound bytes from the start of `stream` into the all-zero
/// `buffer` (of at least that many) and sets `count`; "Cannot read %s\n" with
/// `path` on a read error.
Error read_bounded(std::FILE* stream, const char* path, unsigned char* buffer, std::size_t& count);

/// Opens `path` for update, prints "Reading %s...\n" and reads it with
/// read_bounded; the stream stays open.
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
