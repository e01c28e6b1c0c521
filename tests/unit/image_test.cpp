// The slot scan on small images laid out by the builder.
#include "core/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "image_loader.h"
#include "progs_builder.h"

namespace {

// Checks the marker scan by laying bytes at known offsets, loading them and comparing the slot
// table that comes out. Tests pass through this helper, which keeps one static image, loads it
// anew on each call and fills a fresh table; the write test loads an image of its own, since it
// must scan the same image twice. In the expected values a slot begins its capacity plus one bytes
// before the marker letter. The last test sets the scan against a second, simpler one on generated
// images.
SlotTable located(const Bytes& bytes) {
  static ProgramImage image;
  load_image(image, bytes);
  SlotTable table;
  locate_slots(image, table);
  return table;
}

// Each slot of the documented list is found where the builder laid it, with
// the documented capacity: 1, 15 or 40 characters and a zero in front of its
// marker.
TEST(LocateSlots, FindsEverySlotCapacityPlusTwoBeforeItsTag) {
  Progs progs = complete_progs();
  SlotTable table = located(progs.bytes);
  EXPECT_TRUE(slots_complete(table));
  for (std::size_t slot = 0; slot < kSlotsDocumented; ++slot) {
    const DocumentedSlot& documented = kDocumentedSlots[slot];
    EXPECT_EQ(table.slots[slot].offset, progs.offsets[slot]) << documented.variable;
    EXPECT_EQ(table.slots[slot].capacity, documented.holds) << documented.variable;
  }
}

TEST(LocateSlots, OrderOfMarkersInTheFileDoesNotMatter) {
  // 42 slots lie 60 bytes apart, wide enough for the longest, 41 bytes of slot and the six of its
  // marker. Reversed, the last documented slot stands first, at 60, and the first one last, at 60
  // + 41 * 60 = 2520.
  SlotTable table = located(laid_progs(filler(4096), reversed_offsets(60, 60)).bytes);
  EXPECT_TRUE(slots_complete(table));
  EXPECT_EQ(table.slots[slot_of("USER_MOTD5_6")].offset, 60u);
  EXPECT_EQ(table.slots[slot_of("MAX_SUICIDES")].offset, 60u + 41 * 60);
}

TEST(LocateSlots, EachMissingSlotMakesTheTableIncomplete) {
  for (std::size_t missing = 0; missing < kSlotsDocumented; ++missing) {
    const std::string variable = kDocumentedSlots[missing].variable;
    SlotTable table =
        located(laid_progs(filler(4096), spaced_offsets(60, 60), {}, {variable}).bytes);
    EXPECT_FALSE(slots_complete(table)) << kDocumentedSlots[missing].marker;
    EXPECT_EQ(table.slots[missing].offset, kAbsent) << kDocumentedSlots[missing].marker;
  }
}

TEST(LocateSlots, DecoysNameNoSlot) {
  const char* decoys[] = {"mtag05", "mtag65", "mtag10", "mtag17", "mtag1x", "ltagx",
                          "Stag",   "otag",   "ptag",   "qtag",   "rtag",   "\xf3tag"};
  for (const char* decoy : decoys) {
    Bytes bytes = filler(256);
    // Offset 100 leaves room in front for even a 40-character slot, so only the marker's text can
    // be the reason for a refusal.
    lay_bytes(bytes, 100, decoy);
    SlotTable table = located(bytes);
    EXPECT_EQ(table, SlotTable{}) << decoy;
  }
}

TEST(LocateSlots, LaterMarkerOfOneSlotDecides) {
  Bytes bytes = filler(512);
  // The letters at 52 and 302 give slots at 50 and 300; for the message the letters at 441 and 141
  // give 441 - 41 = 400 and 100.
  lay_bytes(bytes, 52, "stag");
  lay_bytes(bytes, 302, "stag");
  lay_bytes(bytes, 141, "mtag25");
  lay_bytes(bytes, 441, "mtag25");
  SlotTable table = located(bytes);
  EXPECT_EQ(table.slots[slot_of("MAX_SUICIDES")].offset, 300u);
  EXPECT_EQ(table.slots[slot_of("USER_MOTD2_5")].offset, 400u);
}

struct Boundary {
  const char* name;
  std::size_t size;  // image length
  std::size_t tag;   // where "tag" begins
  const char* text;  // laid at tag - 1: letter, "tag", digits
  bool found;
};

TEST(LocateSlots, MarkersAtTheEdgesOfTheImage) {
  const Boundary cases[] = {
      {"tag at offset 0", 64, 0, "tag", false},
      {"stag letter at 0: slot would begin before the image", 64, 1, "stag", false},
      {"stag letter at 1", 64, 2, "stag", false},
      {"stag letter at 2: slot at 0", 64, 3, "stag", true},
      {"ltag letter at 15", 64, 16, "ltag3", false},
      {"ltag letter at 16", 64, 17, "ltag3", true},
      {"mtag letter at 40", 128, 41, "mtag11", false},
      {"mtag letter at 41", 128, 42, "mtag11", true},
      {"stag whose g is the last byte", 40, 37, "stag", true},
      {"stag whose g lies past the end", 40, 38, "stag", false},
      {"ltag whose g is the last byte", 40, 37, "ltag", false},
      {"mtag with one digit inside", 80, 75, "mtag1", false},
      {"mtag with both digits inside", 80, 74, "mtag11", true},
  };
  for (const Boundary& c : cases) {
    Bytes bytes = filler(c.size);
    // The text starts at the letter, one before "tag". For a tag at 0 the unsigned subtraction
    // wraps and the added 1 brings it back to 0, where the bare "tag" is laid.
    lay_bytes(bytes, c.tag - 1 + (c.tag == 0), c.text);
    // Holds the image to its stated length: with 40 bytes and the tag at 38, the 'g' would be byte
    // 40, the first one outside.
    bytes.resize(c.size);
    SlotTable table = located(bytes);
    EXPECT_EQ(!(table == SlotTable{}), c.found) << c.name;
  }
}

TEST(LocateSlots, MarkersPastTheLoadBoundAreNotFound) {
  Progs progs = complete_progs();
  Bytes bytes = filler(16384 + 200);
  std::copy(progs.bytes.begin(), progs.bytes.end(), bytes.begin());
  // Were this marker seen, it would win as the later one and move MAX_SUICIDES to 16432, so an
  // unchanged offset shows that it was not.
  lay_bytes(bytes, 16384 + 50, "stag");  // wholly outside
  lay_bytes(bytes, 16384 - 3, "ltag0");  // "tag" cut by the bound
  SlotTable table = located(bytes);
  EXPECT_EQ(table.slots[slot_of("MAX_SUICIDES")].offset, progs.offset_of("MAX_SUICIDES"));
  EXPECT_EQ(table.slots[slot_of("USER_MAP0")].offset, progs.offset_of("USER_MAP0"));
}

TEST(SlotWrites, NeverPassTheZeroByteOfTheSlot) {
  static ProgramImage image;
  Progs progs = complete_progs();
  load_image(image, progs.bytes);
  SlotTable table;
  locate_slots(image, table);
  const Slot& map = table.slots[slot_of("USER_MAP4")];
  const unsigned char text[] = "abcdefghijklmnopqrstuvwxyz";
  store_text(image, map, text, 26);
  // Index 16 is the marker letter, so these writes aim at all of "ltag4" and the bytes behind it;
  // each must be dropped.
  for (std::size_t i = 0; i < 20; ++i) put_slot_byte(image, map, 16 + i, 'X');
  EXPECT_EQ(slot_length(image, map), 15u);
  EXPECT_EQ(image.bytes[map.offset + 15], 0);
  EXPECT_EQ(image.bytes[map.offset + 16], 'l');  // the marker letter
  SlotTable again;
  locate_slots(image, again);
  EXPECT_EQ(again, table);
}

// The scan jumps from one 't' to the next and looks up each marker in the
// slot table; on crowded images of every length below 120 bytes,
// and on full-size ones, it must give the table of a plain scan that knows
// the markers by hand: each "tag" in turn, the last valid marker of a slot
// deciding, no slot beginning before the image.
TEST(LocateSlots, AgreesWithAPlainScanOnCrowdedImages) {
  auto plain = [](const Bytes& bytes) {
    SlotTable table;
    std::size_t n = std::min<std::size_t>(bytes.size(), 16384);
    auto digit = [&](std::size_t at, char low, char high) {
      return at < n && bytes[at] >= low && bytes[at] <= high;
    };
    // q is the 't'. It starts at 1 because a letter must stand before it, and the bound is written
    // as a sum because n - 3 would wrap for images under three bytes.
    for (std::size_t q = 1; q + 3 <= n; ++q) {
      if (bytes[q] != 't' || bytes[q + 1] != 'a' || bytes[q + 2] != 'g') continue;
      unsigned char letter = bytes[q - 1];
      // The lower limits on q here and below keep the unsigned offset from wrapping. Plain
      // assignment in rising q lets the last marker win.
      if ((letter == 's' || letter == 'n') && q >= 3)
        table.slots[slot_of(letter == 's' ? "MAX_SUICIDES" : "NUM_USER_MOTD_LINES")] =
            Slot{q - 3, 1};
      if (letter == 'l' && digit(q + 3, '0', '9') && q >= 17)
        table.slots[slot_of(map_variable(bytes[q + 3] - '0'))] = Slot{q - 17, 15};
      if (letter == 'm' && digit(q + 3, '1', '5') && digit(q + 4, '1', '6') && q >= 42)
        table.slots[slot_of(motd_variable(bytes[q + 3] - '0', bytes[q + 4] - '0'))] =
            Slot{q - 42, 40};
    }
    return table;
  };
  // Fragments join into markers across pieces, as "ta" and "g" do, and "t" before "tag" catches a
  // scan that skips too far. 6 is valid as a variant but not as a row, 9 only as a map.
  const std::vector<std::string> pieces = {"stag", "ntag", "ltag", "mtag", "tag", "ta", "g",
                                           "t",    "1",    "5",    "6",    "9",   "x",  "tagtag"};
  unsigned state = 11;
  // The fixed seed repeats the same images on each run, so a reported round can be reproduced. The
  // shift drops the low bits, which cycle quickly in such a generator.
  auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 8; };
  for (int round = 0; round < 2000; ++round) {
    // Every fiftieth round, 40 in all, builds 16384 to 16447 bytes, so that some markers may lie
    // across or past the load bound.
    std::size_t n = round % 50 == 0 ? 16384 + next() % 64 : next() % 120;
    Bytes bytes;
    while (bytes.size() < n) {
      const std::string& piece = pieces[next() % pieces.size()];
      bytes.insert(bytes.end(), piece.begin(), piece.end());
    }
    // The last piece may overrun n; cutting it can leave a marker broken at the image's end.
    bytes.resize(n);
    ASSERT_EQ(located(bytes), plain(bytes)) << "round " << round << ", " << n << " bytes";
  }
}

}  // namespace
