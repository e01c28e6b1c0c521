// The one comparison of two images of progs.dat that the tests and the fuzz
// harness make after a run: every byte outside the slots unchanged. A slot is
// its documented characters and the zero behind them; its marker lies
// outside it and must stay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "progs_builder.h"

/// In a slot's place among the offsets: a slot whose bytes must not change
/// either; and the result when nothing outside the slots changed.
inline constexpr std::size_t kKeptSlot = SIZE_MAX;
inline constexpr std::size_t kNoChange = SIZE_MAX;

/// The first offset where `after` differs from `before` outside the slots
/// that begin at `offsets` (kKeptSlot for one whose bytes count as well), an
/// image that is longer than the other differing at the shorter one's end;
/// kNoChange when they do not.
std::size_t first_change_outside_slots(std::span<const unsigned char> after,
                                       std::span<const unsigned char> before,
                                       const SlotOffsets& offsets);
