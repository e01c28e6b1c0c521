// What the tool prints and stores, as the tests expect it: its progress
// lines, the usage lines, the version message and the built-in help lines
// that the message layout installs, written out as literal texts.
#pragma once

#include <string>

inline const std::string kBanner = "*** Running varnel ***\n";
inline const std::string kReadProgs = "Reading progs.dat...\n";
inline const std::string kReadUser = "Reading userdefs.cfg...\n";
inline const std::string kWriteProgs = "Writing progs.dat...\n";
/// Standard output of a run up to the parse.
inline const std::string kReading = kBanner + kReadProgs + kReadUser;
/// Standard output of a run up to the write into progs.dat.
inline const std::string kWriting = kReading + kWriteProgs;
/// Standard output of a completed run.
inline const std::string kSuccess = kWriting + "Done.\n";

/// The usage line of each program, as it follows "Too many arguments" and
/// "Unknown argument ...".
inline const std::string kVarnelUsage =
    "Usage: varnel [--dry-run [--exit-code] | --check [FILE...] | --messages [FILE] | --help | "
    "--version]\n";
inline const std::string kSlotsUsage =
    "Usage: varnel-slots [FILE | --settings [FILE] | --messages [FILE] | --help | --version]\n";

/// The version message: a slot is missing from progs.dat. No line feed at its end.
inline const std::string kVersionText =
    "Bad progs.dat\nvarnel only works with Ostrum Server or Brindle Pellitor versions 4.0 and up.";
/// The same on standard error.
inline const std::string kVersionError = "Error: " + kVersionText;

/// The layout check: values would move or damage a slot of progs.dat.
inline const std::string kLayoutText = "Values would change the slot markers of progs.dat\n";

/// The built-in help line of each variant, 1 to 6 (index 0 to 5), without
/// its zero: HELP-SERVER with bit 7 set on each character but in variant 3,
/// framed by 0x8E in variants 2, 4 and 6 and by 0x0E in 3 and 5.
inline const std::string kHelpLines[6] = {
    "type \xC8\xC5\xCC\xD0\xAD\xD3\xC5\xD2\xD6\xC5\xD2 in console for help",
    "\x8Etype \xC8\xC5\xCC\xD0\xAD\xD3\xC5\xD2\xD6\xC5\xD2 in console for help\x8E",
    "\x0Etype HELP-SERVER in console for help\x0E",
    "\x8Etype \xC8\xC5\xCC\xD0\xAD\xD3\xC5\xD2\xD6\xC5\xD2 in console for help\x8E",
    "\x0Etype \xC8\xC5\xCC\xD0\xAD\xD3\xC5\xD2\xD6\xC5\xD2 in console for help\x0E",
    "\x8Etype \xC8\xC5\xCC\xD0\xAD\xD3\xC5\xD2\xD6\xC5\xD2 in console for help\x8E",
};
