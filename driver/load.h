// Opening and loading the start of a file into a fixed buffer.
#pragma once

#include <cstddef>
#include <cstdio>

#include "image/image.h"

/// The open stream and the number of bytes stored.
struct Loaded {
  std::FILE* stream;
  std::size_t count;
};

/// Makes every closed standard stream the null device, so that no file the
/// program opens can take its place; false when that cannot be done.
bool guard_standard_streams();

/// Opens `path` with the stream mode `mode` ("rb" or "r+b") when it is a
/// regular file (a symbolic link counts as what it points at); nullptr when
/// it cannot be opened or is anything else. Never blocks on a FIFO.
std::FILE* open_regular(const char* path, const char* mode);

/// Opens `path` for update in binary mode, prints "Reading %s...\n" and reads
/// at most kLoadBound bytes into the all-zero `buffer` (of at least that
/// many); fails when the file cannot be opened or read.
Loaded load_bounded(const char* path, unsigned char* buffer);

/// Reads at most kLoadBound bytes from the start of the open `stream` into the
/// all-zero `buffer` (of at least that many) and gives the number stored;
/// fails with "Cannot read %s\n" and `path` on a read error.
std::size_t read_bounded(std::FILE* stream, const char* path, unsigned char* buffer);
