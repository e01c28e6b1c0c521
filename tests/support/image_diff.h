// Comparing two images of progs.dat so that a failure points at its cause:
// the first offset where they differ, the slot it falls in, and that slot's
// value in each image as varnel-slots shows values.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "image_compare.h"
#include "progs_builder.h"

/// Where one slot and its marker lie in an image.
struct SlotPlace {
  std::string variable;
  std::size_t offset;
  std::size_t holds;
  std::string marker;
};
using SlotPlaces = std::vector<SlotPlace>;

/// The places of the slots that begin at `offsets`, or of a builder's image.
SlotPlaces places_of(const SlotOffsets& offsets);
SlotPlaces places_of(const Progs& progs);

/// The value of the slot at `offset` as varnel-slots lists it: between double
/// quotes, with \" \\ \n and \xNN where needed, " unterminated" behind a full
/// slot without its zero. Bytes past the image read as zeros.
std::string listed(const Bytes& bytes, std::size_t offset, std::size_t holds);

/// "" when `got` equals `want`; else the first offset where they differ, the
/// slot it falls in and the index inside it ("index 5 of USER_MOTD3_4"), or
/// "outside every slot" (with the marker it falls in, if any), and the value
/// there in each image.
std::string image_difference(const Bytes& got, const Bytes& want, const SlotPlaces& places);

/// "" when `got` holds the bytes of `want` everywhere outside the slots that
/// begin at `offsets` (first_change_outside_slots), the slots of `kept` being
/// held to their bytes as well; else the first offset where it does not, as
/// image_difference names it.
std::string outside_slots_difference(const Bytes& got, const Bytes& want,
                                     const SlotOffsets& offsets,
                                     const std::vector<std::string>& kept = {});
