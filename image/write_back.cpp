// Storing the image back into progs.dat, over exactly the bytes read.
#include <cstdio>

#include "image/image.h"

bool write_back(ProgramImage& image) {
  // A stream that has been read must be repositioned before it is written to.
  bool written = std::fseek(image.stream, 0, SEEK_SET) == 0;
  // The write stops at the first byte that fails: the stream drops what it
  // could not write, so any byte written after it would land at the wrong
  // offset and could move a marker. Stopped there, the file holds the new
  // bytes up to the failure and the old ones behind it, each in its place.
  for (std::size_t i = 0; written && i < image.count; ++i)
    written = std::putc(image.bytes[i], image.stream) != EOF;
  // Buffered bytes reach the file only here; a late failure is a failed write too.
  written = written && std::fflush(image.stream) == 0;
  bool closed = std::fclose(image.stream) == 0;
  image.stream = nullptr;
  return written && closed;
}
