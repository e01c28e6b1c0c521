// The last check before progs.dat is written: the filled image must name the
// same slots at the same offsets as the file did when it was read.
#include <gtest/gtest.h>

#include <string>

#include "core/image.h"
#include "image_loader.h"
#include "progs_builder.h"
#include "tool_messages.h"

namespace {

ProgramImage image;

const char *const kMap2 = "USER_MAP2", *const kMap5 = "USER_MAP5", *const kMap9 = "USER_MAP9",
                  *const kRow1Variant1 = "USER_MOTD1_1";

struct Change {
  const char* name;
  const char* slot;      // the slot written
  std::size_t index;     // from the slot's first byte
  const char* bytes;     // laid there, as a write into the image would
  const char* in_front;  // the byte laid right before the slot, nullptr for none
  bool refused;
};

TEST(CheckLayout, RefusesEveryChangeOfTheSlotTable) {
  const Change cases[] = {
      {"nothing written", kMap2, 0, "", nullptr, false},
      {"values written into their slots", kMap9, 0, "dm7", nullptr, false},
      {"\"tag5\" behind an l above the marker of map 5", kMap9, 0, "tag5", "l", true},
      {"\"tag5\" behind an l below the marker of map 5", kMap2, 0, "tag5", "l", false},
      {"\"tag\" behind an s moves the suicides slot", kRow1Variant1, 0, "tag", "s", true},
      {"the marker letter behind a slot overwritten", kMap5, 16, "x", nullptr, true},
      {"a marker digit turned into another valid one", kRow1Variant1, 46, "2", nullptr, true},
  };
  for (const Change& c : cases) {
    Progs progs = complete_progs();
    std::size_t at = progs.offset_of(c.slot);
    // The byte in front belongs to the server's file: it is there when the file is read.
    if (c.in_front != nullptr) progs.bytes[at - 1] = static_cast<unsigned char>(*c.in_front);
    load_image(image, progs.bytes);
    SlotTable found;
    locate_slots(image, found);
    for (std::size_t i = 0; c.bytes[i] != 0; ++i) image.bytes[at + c.index + i] = c.bytes[i];
    std::string failure = check_layout(image, found).text;
    EXPECT_EQ(failure, c.refused ? kLayoutText : "") << c.name;
  }
}

}  // namespace
