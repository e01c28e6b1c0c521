// The arguments both programs take alike: those that ask about a program
// rather than run it.
#pragma once

// VARNEL_VERSION, a string literal, is the one version of the build (the
// project's version in CMake), as --version, the packages and the manual
// pages show it.

/// True for the arguments that ask for help: -h, --help and /?.
bool asks_for_help(const char* argument);

/// True for --version.
bool asks_for_version(const char* argument);
