// The tool's in-memory run for the fuzz targets and their replay: progs.dat
// and userdefs.cfg come from the input instead of the disk, and every run is
// held to the promises the tool makes about progs.dat.
#pragma once

#include <cstddef>
#include <cstdint>

/// Takes `size` bytes as progs.dat, the way the loader does: at most the
/// first 16384, zeros behind them.
void load_program(const std::uint8_t* bytes, std::size_t size);

/// Runs the tool's in-memory run over the loaded progs.dat with `size` bytes
/// of userdefs.cfg, then checks the result; aborts when the tool broke a
/// promise.
void run_and_check(const std::uint8_t* text, std::size_t size);
