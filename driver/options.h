// What both programs do with an argument that asks about them (help and the
// version, printed without opening a file), and the check of their output.
#pragma once

// VARNEL_VERSION, a string literal, is the one version of the build (the
// project's version in CMake), as --version, the packages and the manual
// pages show it.

/// True for the arguments that ask for help: -h, --help and /?.
bool asks_for_help(const char* argument);

/// True for --version.
bool asks_for_version(const char* argument);

/// Fails with "Cannot write standard output\n" unless everything printed on
/// standard output so far has reached it.
void check_output();

/// Writes `text` to standard output, then check_output().
void print_text(const char* text);
