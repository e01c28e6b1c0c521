// Fuzz target: any text as userdefs.cfg over one complete progs.dat. The
// image holds a marker letter in front of two slots, so that a value starting
// with "tag" can make a marker there and meet the layout check.
#include <cstddef>
#include <cstdint>

#include "harness.h"
#include "progs_builder.h"

namespace {

Bytes complete_image() {
  Progs progs = complete_progs(2048, 16, 3, 11);
  lay_bytes(progs.bytes, progs.offset_of("USER_MAP3") - 1, "n");
  lay_bytes(progs.bytes, progs.offset_of("USER_MOTD1_1") - 1, "l");
  return progs.bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Bytes image = complete_image();
  load_program(image.data(), image.size());
  run_and_check(data, size);
  return 0;
}
