// Files and standard streams: the null device for closed streams, opening
// only regular files, the bounded read shared by every file, the write back
// into progs.dat, and the exit on an error.
#include "cli/io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#include <io.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/resource.h>
#endif

#ifndef O_BINARY
#define O_BINARY 0  // no text mode to turn off outside Windows
#endif
#ifndef O_NONBLOCK
#define O_NONBLOCK 0  // no FIFO in a Windows directory
#endif

Error guard_surroundings() {
#if !defined(_WIN32)
  // Past the limit a write fails, as a full disk makes it fail, and the run
  // says so; the signal would end it in the middle of progs.dat.
  std::signal(SIGXFSZ, SIG_IGN);
  // The null device opens as the lowest closed standard descriptor, since
  // those below it are open, and stands in for the others too; it is never
  // a descriptor beyond 2 that would need closing.
  int null = -1;
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;  // GCOVR_EXCL_BR_LINE: EBADF alone
    if (null < 0) null = open("/dev/null", O_RDWR);
    if (null < 0 || (null != fd && dup2(null, fd) != fd))
      return make_error("Cannot open %s", "/dev/null");
  }
#endif
  // The Windows C runtime keeps descriptors 0 to 2 for the standard streams
  // even when a stream has no handle, so no file it opens can stand in for one.
  return {};
}

bool asks_for_help(const char* argument) {
  return std::strcmp(argument, "-h") == 0 || std::strcmp(argument, "--help") == 0 ||
         std::strcmp(argument, "/?") == 0;
}

bool asks_for_version(const char* argument) { return std::strcmp(argument, "--version") == 0; }

namespace {

// What a file that is no regular file is, as a check explains its Cannot open.
const char* kind_of(const struct stat& status) {
  if (S_ISDIR(status.st_mode)) return "Is a directory";
#if !defined(_WIN32)
  if (S_ISFIFO(status.st_mode)) return "Is a FIFO";
  if (S_ISSOCK(status.st_mode)) return "Is a socket";
#endif
  // What is left, the path being no regular file, is a character or a block
  // device (a symbolic link counts as what it points at).
  return "Is a device";
}

}  // namespace

Error open_file(const char* path, const char* mode, std::FILE*& stream, const char* name) {
  // Not blocking: opening a FIFO for reading would wait for a writer. Only a
  // regular file is read; a FIFO, device or directory is refused before a byte
  // is read from it.
  int flags = (std::strchr(mode, '+') != nullptr ? O_RDWR : O_RDONLY) | O_BINARY | O_NONBLOCK;
  int fd = open(path, flags);
  stream = nullptr;
  struct stat status;
  const bool opened =
      fd >= 0 && fstat(fd, &status) == 0;  // GCOVR_EXCL_BR_LINE: fstat of an open fd
  if (opened && S_ISREG(status.st_mode)) stream = fdopen(fd, mode);
  if (stream != nullptr) return {};
  // The reason of the call that failed, unless the path holds no regular
  // file: then what stands there says more (Windows refuses a directory at
  // the open already).
  const char* reason = std::strerror(errno);
  if (fd >= 0) close(fd);
  if (stat(path, &status) == 0 && !S_ISREG(status.st_mode)) reason = kind_of(status);
  Error error = make_error("Cannot open %s", name);
  explain(error, "%s", reason);
  return error;
}

Error load_bounded(std::FILE* stream, const char* name, unsigned char* buffer, std::size_t& count) {
  // Only end of input or the bound ends the read.
  count = std::fread(buffer, 1, kLoadBound, stream);
  // A read error must not pass for a shorter file.
  if (!std::ferror(stream)) return {};
  Error error = make_error("Cannot read %s", name);
  explain(error, "%s", std::strerror(errno));
  return error;
}

Error load_and_close(std::FILE* stream, const char* name, unsigned char* buffer,
                     std::size_t& count) {
  Error error = load_bounded(stream, name, buffer, count);
  close_unwritten(stream);
  return error;
}

void close_unwritten(std::FILE* stream) {
  std::fclose(stream);  // nothing written: its close can lose nothing
}

Error load_standard_input(unsigned char* buffer, std::size_t& count) {
#if defined(_WIN32)
  _setmode(_fileno(stdin), _O_BINARY);  // no CR LF turned into LF, no end at 0x1A
#endif
  return load_bounded(stdin, kStandardInput, buffer, count);
}

namespace {

// A write the process's file-size limit would cut short, so that it would
// leave progs.dat half new, is refused before its first byte. Windows has no
// such limit.
bool within_size_limit(std::size_t count) {
#if !defined(_WIN32)
  struct rlimit limit;
  if (getrlimit(RLIMIT_FSIZE, &limit) == 0 &&  // GCOVR_EXCL_BR_LINE: cannot fail
      limit.rlim_cur != RLIM_INFINITY)
    return limit.rlim_cur >= count;
#endif
  (void)count;
  return true;
}

}  // namespace

Error write_back(std::FILE* stream, const ProgramImage& image) {
  // A stream that has been read must be repositioned before it is written to.
  // When a write into the file fails, the stream drops what it could not
  // write and writes nothing more of the block, nor at its close: the file
  // then holds the new bytes up to the failure and the old ones behind it,
  // each at its own offset, and every marker in place.
  bool written = within_size_limit(image.count) && std::fseek(stream, 0, SEEK_SET) == 0 &&
                 std::fwrite(image.bytes, 1, image.count, stream) == image.count;
  // The bytes still buffered reach the file at the close, which reports a
  // failure to write them as its own.
  bool closed = std::fclose(stream) == 0;
  if (written && closed) return {};
  return make_error("Cannot write %s", kProgramFile);
}

#if defined(_WIN32) && !defined(ENABLE_VIRTUAL_TERMINAL_PROCESSING)
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004  // older headers lack it
#endif

bool output_takes_highlights() {
  // The console is not asked when the user has turned colour off.
  const char* no_color = std::getenv("NO_COLOR");
  if (no_color != nullptr && no_color[0] != 0) return false;
#if defined(_WIN32)
  // The null device and a redirection have no console mode; a console that
  // cannot take the escape sequences (before Windows 10) refuses the mode.
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (output == INVALID_HANDLE_VALUE || output == nullptr || !GetConsoleMode(output, &mode))
    return false;  // no console
  return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
         SetConsoleMode(output, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
#else
  return isatty(1) == 1;
#endif
}

Error flush_output() {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return {};
  return make_error("Cannot write standard output");
}

void print_warnings(const char* file, const Warnings& warnings) {
  std::fflush(stdout);
  for (const char* line = warnings.text; *line != 0;) {
    const char* end = std::strchr(line, '\n');
    std::fprintf(stderr, "Warning: %s %.*s\n", file, static_cast<int>(end - line), line);
    line = end + 1;
  }
}

FileName file_name(const char* path) {
  FileName name;
  std::size_t i = 0;
  for (; path[i] != 0 && i < kNameShown; ++i) name.text[i] = path[i] == '\n' ? '?' : path[i];
  std::strcpy(name.text + i, path[i] != 0 ? "..." : "");
  return name;
}

void print_error(const Error& error, const char* file) {
  // Progress lines already printed must come before the error when both
  // streams go to one file.
  std::fflush(stdout);
  std::fputs("Error: ", stderr);
  std::fputs(error.text, stderr);
  // Every error a program prints with its file has an explanation.
  if (file == nullptr || error.why[0] == 0) return;  // GCOVR_EXCL_BR_LINE
  if (error.line > 0)
    std::fprintf(stderr, "%s:%d: %s\n", file, error.line, error.why);
  else
    std::fprintf(stderr, "%s: %s\n", file, error.why);
}

void fail(const Error& error, const char* file) {
  print_error(error, file);
  std::exit(1);
}
