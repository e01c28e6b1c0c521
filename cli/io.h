// What both programs share: the standard streams, the files they read and
// write, the arguments that ask about a program, and the one way out on an
// error. Every open, read, write and close of a file is made here; main only
// passes the streams on.
#pragma once

#include <cstddef>
#include <cstdio>

#include "core/check.h"
#include "core/error.h"
#include "core/image.h"

// VARNEL_VERSION, a string literal, is the one version of the build (the
// project's version in CMake), as --version, the packages and the manual
// pages show it.

/// Puts the null device on every standard stream that is closed, so that no
/// file the program opens can take its place, and makes a write beyond the
/// file-size limit an error rather than the end of the process; "Cannot open
/// /dev/null" when the null device cannot be opened.
Error guard_surroundings();

/// True for the arguments that ask for help: -h, --help and /?.
bool asks_for_help(const char* argument);

/// True for --version.
bool asks_for_version(const char* argument);

/// Opens `path` in `mode` ("rb", or "r+b": the file must exist and be
/// writable, and no byte is translated) when it is a regular file (a symbolic
/// link counts as what it points at); "Cannot open %s", with the file's
/// `name` and the reason as its explanation (the system's, or what the file
/// is), for anything else or a file that cannot be opened so. A FIFO never
/// blocks the open.
Error open_file(const char* path, const char* mode, std::FILE*& stream, const char* name);

/// Reads at most kLoadBound bytes from the start of `stream` into the all-zero
/// `buffer`; "Cannot read %s", with the file's `name` and the system's reason
/// as its explanation, on a read error. Every byte value is data.
Error load_bounded(std::FILE* stream, const char* name, unsigned char* buffer, std::size_t& count);

/// Closes a stream into which nothing was written, with no byte of its file
/// changed, not even its modification time.
void close_unwritten(std::FILE* stream);

/// load_bounded, then closes the stream, which was only read.
Error load_and_close(std::FILE* stream, const char* name, unsigned char* buffer,
                     std::size_t& count);

/// The name by which standard input is told in messages.
inline constexpr const char* kStandardInput = "standard input";

/// Reads standard input as load_bounded reads a file, every byte as it is
/// (on Windows too), whatever it is: a pipe, a file, a terminal.
Error load_standard_input(unsigned char* buffer, std::size_t& count);

/// Writes the image's `count` bytes over the start of the update `stream`
/// and closes it; "Cannot write progs.dat" when any of that fails, and,
/// with nothing written, when the process's file-size limit is below `count`.
Error write_back(std::FILE* stream, const ProgramImage& image);

/// True when what is printed on standard output may be highlighted: NO_COLOR
/// is unset or empty, and standard output is a terminal that can show it (on
/// Windows a console on which virtual terminal processing is on or can be
/// turned on, which this turns on); the null device, a pipe or a file is none.
bool output_takes_highlights();

/// "Cannot write standard output" unless everything printed on standard
/// output so far has reached it.
Error flush_output();

/// Writes each of a check's warnings of `file` to standard error as a line of
/// its own, "Warning: FILE " and the warning, after what standard output holds.
void print_warnings(const char* file, const Warnings& warnings);

/// The most bytes of a file's name a check shows: more than any name a
/// system opens.
inline constexpr std::size_t kNameShown = 4096;

/// A file's name as a check shows it: each line feed as "?", so that every
/// line that names the file stays one line, and cut behind kNameShown bytes,
/// ending in "...".
struct FileName {
  char text[kNameShown + 4];
};
FileName file_name(const char* path);

/// Flushes standard output, writes "Error: " and the error's text to standard
/// error and, when `file` is given and the error has an explanation, the line
/// that explains it in the form editors read: "FILE:LINE: text", or
/// "FILE: text" when it concerns no line.
void print_error(const Error& error, const char* file);

/// Prints the error as print_error does, and ends the process with status 1.
[[noreturn]] void fail(const Error& error, const char* file = nullptr);
