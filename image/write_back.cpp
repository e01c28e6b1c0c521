// Storing the image back into progs.dat, over exactly the bytes read.
#include <cstdio>

#include "image/image.h"

bool write_back(ProgramImage& image) {
  // A stream that has been read must be repositioned before it is written to.
  // When a write into the file fails, the stream drops what it could not
  // write and writes nothing more of the block, nor at its close: the file
  // then holds the new bytes up to the failure and the old ones behind it,
  // each at its own offset, and every marker in place.
  bool written = std::fseek(image.stream, 0, SEEK_SET) == 0 &&
                 std::fwrite(image.bytes, 1, image.count, image.stream) == image.count;
  // The bytes still buffered reach the file at the close, which reports a
  // failure to write them as its own.
  bool closed = std::fclose(image.stream) == 0;
  image.stream = nullptr;
  return written && closed;
}
