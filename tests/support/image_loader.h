// Putting builder bytes into a ProgramImage the way the loader does.
#pragma once

#include <cstring>

#include "core/image.h"
#include "progs_builder.h"

/// Copies at most kLoadBound bytes into `image`, zero behind them.
inline void load_image(ProgramImage& image, const Bytes& bytes) {
  std::memset(image.bytes, 0, sizeof image.bytes);
  image.count = bytes.size() < kLoadBound ? bytes.size() : kLoadBound;
  if (image.count > 0) std::memcpy(image.bytes, bytes.data(), image.count);
}
