// Storing the image back into progs.dat, over exactly the bytes read.
#include <cstdio>

#include "driver/fail.h"
#include "image/image.h"

void write_back(ProgramImage& image) {
  // A stream that has been read must be repositioned before it is written to.
  if (std::fseek(image.stream, 0, SEEK_SET) != 0) fail("Cannot write %s\n", kProgramFile);
  // A failed byte write sets the stream's error indicator, which stays set:
  // one test after the loop finds it, at no cost per byte.
  for (std::size_t i = 0; i < image.count; ++i) std::putc(image.bytes[i], image.stream);
  if (std::ferror(image.stream)) fail("Cannot write %s\n", kProgramFile);
  // Buffered bytes reach the file only here; a late failure is a failed write too.
  bool flushed = std::fflush(image.stream) == 0;
  bool closed = std::fclose(image.stream) == 0;
  image.stream = nullptr;
  if (!flushed || !closed) fail("Cannot write %s\n", kProgramFile);
}
