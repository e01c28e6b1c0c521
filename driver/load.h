// Loading the start of a file into a fixed buffer.
#pragma once

#include <cstddef>
#include <cstdio>

#include "image/image.h"

/// The open stream and the number of bytes stored.
struct Loaded {
  std::FILE* stream;
  std::size_t count;
};

/// Opens `path` for update in binary mode, prints "Reading %s...\n" and reads
/// at most kLoadBound bytes into the all-zero `buffer` (of at least that
/// many); fails when the file cannot be opened or read.
Loaded load_bounded(const char* path, unsigned char* buffer);

/// Reads at most kLoadBound bytes from the start of the open `stream` into the
/// all-zero `buffer` (of at least that many) and gives the number stored;
/// fails with "Cannot read %s\n" and `path` on a read error.
std::size_t read_bounded(std::FILE* stream, const char* path, unsigned char* buffer);
