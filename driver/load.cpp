// The bounded loader shared by both input files.
#include "driver/load.h"

#include "driver/fail.h"

Loaded load_bounded(const char* path, unsigned char* buffer) {
  // "r+b": the file must exist and be writable, and no byte is translated.
  std::FILE* stream = std::fopen(path, "r+b");
  if (stream == nullptr) fail("Cannot open %s\n", path);
  std::printf("Reading %s...\n", path);
  return {stream, read_bounded(stream, path, buffer)};
}

std::size_t read_bounded(std::FILE* stream, const char* path, unsigned char* buffer) {
  // Every byte value is data: only end of input or the bound ends the read.
  std::size_t count = std::fread(buffer, 1, kLoadBound, stream);
  // A read error must not pass for a shorter file.
  if (std::ferror(stream)) fail("Cannot read %s\n", path);
  return count;
}
