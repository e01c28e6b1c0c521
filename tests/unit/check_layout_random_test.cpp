// The last check before progs.dat is written looks again only near the slots:
// on crowded images with random writes into slots and markers it must refuse
// exactly the runs after which locating the slots anew gives another table.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "error_text.h"
#include "image/image.h"
#include "image_loader.h"
#include "progs_builder.h"

namespace {

ProgramImage image;

// Marker texts, and texts that name no slot.
const std::string kTexts[] = {"stag",   "ntag",   "ltag3", "ltag0", "mtag25",
                              "mtag16", "mtag61", "xtag",  "tag",   "Stag"};

TEST(CheckLayoutRandom, RefusesExactlyWhenLocatingAgainGivesAnotherTable) {
  std::mt19937 random(20261230);
  auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  auto text = [&] { return kTexts[below(std::size(kTexts))]; };
  int refused = 0, accepted = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    // Slots close together, marker texts strewn among and into them, and the
    // start of one right in front of a slot, for a write to complete.
    Progs progs = complete_progs(1900, 8 + below(40), below(4), trial + 1);
    for (std::size_t n = below(6); n > 0; --n)
      lay_bytes(progs.bytes, below(progs.bytes.size() - 8), text());
    std::size_t fronted = below(all_slots().size());
    std::string split = text();
    std::size_t cut = 1 + below(split.size() - 1);
    lay_bytes(progs.bytes, progs.offsets[fronted] - cut, split.substr(0, cut));
    load_image(image, progs.bytes);
    SlotTable found;
    locate_slots(image, found);

    // Writes that stay within a found slot and its marker, as the tool's own
    // writes stay within the slot: pieces of marker texts, or a zero, at the
    // slot's start, at its marker or anywhere between.
    for (std::size_t n = 1 + below(4); n > 0; --n) {
      const SlotId& id = all_slots()[below(2) == 0 ? fronted : below(all_slots().size())];
      const std::optional<Slot>& entry = id.letter == 's'   ? found.suicides
                                         : id.letter == 'n' ? found.motd_lines
                                         : id.letter == 'l'
                                             ? found.maps[id.index]
                                             : found.motd[id.index - 1][id.variant - 1];
      if (!entry) continue;
      std::size_t marker = entry->capacity + 1, reach = marker + marker_of(id).size();
      std::string piece = text();
      piece = below(6) == 0 ? std::string(1, '\0') : piece.substr(below(piece.size()));
      std::size_t where = below(3);
      if (&id == &all_slots()[fronted] && below(2) == 0) {
        piece = split.substr(cut);  // completes the text in front of the slot
        where = 0;
      }
      std::size_t i = where == 0 ? 0 : where == 1 ? marker + below(reach - marker) : below(reach);
      for (std::size_t k = 0; k < piece.size() && i < reach && entry->offset + i < image.count;
           ++i, ++k)
        image.bytes[entry->offset + i] = piece[k];
    }

    SlotTable again;
    locate_slots(image, again);
    bool moved = !(again == found);
    std::optional<std::string> failure = message_of(check_layout(image, found));
    if (moved) {
      EXPECT_EQ(failure, "Values would change the slot markers of progs.dat\n") << trial;
      ++refused;
    } else {
      EXPECT_EQ(failure, std::nullopt) << trial;
      ++accepted;
    }
    if (HasFailure()) break;
  }
  // Both outcomes must be common, or the trials would prove little.
  EXPECT_GT(refused, 300);
  EXPECT_GT(accepted, 300);
}

}  // namespace
