// Preloaded into varnel by the fault tests: counts the stream calls the tool
// makes on its two files and makes a chosen one of them fail for real.
//
// A call is failed by taking its descriptor away before the real libc call
// runs, so that the tool sees exactly what a failing disk gives it: the call
// returns its error value and, for a read, a write or the flush, the
// stream's error indicator is set.
//   VARNEL_FAULT_READ=n   the n-th getc: the stream's buffer is dropped and
//                         read(2) meets /proc/self/mem at offset 0 (EIO)
//   VARNEL_FAULT_WRITE=n  the n-th putc: earlier bytes are flushed, the
//                         stream goes unbuffered and write(2) meets /dev/full
//                         (ENOSPC)
//   VARNEL_FAULT_SEEK=n   the n-th fseek: lseek(2) meets the write end of a
//                         pipe (ESPIPE), which would take any later write
//   VARNEL_FAULT_FLUSH=n  the n-th fflush: write(2) meets /dev/full (ENOSPC)
//   VARNEL_FAULT_CLOSE=n  the n-th fclose: close(2) meets a closed
//                         descriptor (EBADF)
//   VARNEL_FAULT_TRANSIENT=1  a failed read, write, repositioning or flush
//                         gives the descriptor back after the call, so that
//                         the calls after it succeed again (a disk that was
//                         full for a moment)
//   VARNEL_FAULT_COUNTS=path  at exit, "read R write W seek S flush F
//                         close C\n": the calls of each kind the run made
// Calls are counted over the streams that fopen gave the tool, in the order
// the tool makes them; standard output and standard error are never touched.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdio_ext.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { kRead, kWrite, kSeek, kFlush, kClose, kKinds };

static const char* const kVariables[kKinds] = {"VARNEL_FAULT_READ", "VARNEL_FAULT_WRITE",
                                               "VARNEL_FAULT_SEEK", "VARNEL_FAULT_FLUSH",
                                               "VARNEL_FAULT_CLOSE"};
static const char* const kNames[kKinds] = {"read", "write", "seek", "flush", "close"};

static long calls[kKinds];
static FILE* files[8];  // the tool opens two

// Sets `function` to the next definition of `name` behind this library.
#define NEXT(function, name)                       \
  do {                                             \
    void* found = dlsym(RTLD_NEXT, name);          \
    if (found == NULL) abort();                    \
    memcpy(&(function), &found, sizeof(function)); \
  } while (0)

static int tracked(FILE* stream) {
  for (size_t i = 0; i < sizeof files / sizeof files[0]; ++i)
    if (stream != NULL && files[i] == stream) return 1;
  return 0;
}

static void track(FILE* stream, FILE* as) {
  for (size_t i = 0; i < sizeof files / sizeof files[0]; ++i)
    if (files[i] == stream) {
      files[i] = as;
      return;
    }
}

// Counts a call of `kind` on a tracked stream; true when it is the one to fail.
static int strikes(int kind, FILE* stream) {
  if (!tracked(stream)) return 0;
  ++calls[kind];
  const char* chosen = getenv(kVariables[kind]);
  return chosen != NULL && atol(chosen) == calls[kind];
}

// Puts `replacement` in place of the stream's descriptor; gives the original
// descriptor when the fault is transient, else -1.
static int replace_descriptor(FILE* stream, int replacement) {
  const char* transient = getenv("VARNEL_FAULT_TRANSIENT");
  int original = transient != NULL && atoi(transient) == 1 ? dup(fileno(stream)) : -1;
  if (replacement < 0 || dup2(replacement, fileno(stream)) < 0) abort();
  close(replacement);
  return original;
}

// Gives the stream back the descriptor that replace_descriptor kept.
static int restore_descriptor(FILE* stream, int original, int result) {
  if (original >= 0) {
    if (dup2(original, fileno(stream)) < 0) abort();
    close(original);
  }
  return result;
}

FILE* fopen(const char* path, const char* mode) {
  FILE* (*next)(const char*, const char*);
  NEXT(next, "fopen");
  FILE* stream = next(path, mode);
  if (stream != NULL) track(NULL, stream);
  return stream;
}

int getc(FILE* stream) {
  int (*next)(FILE*);
  NEXT(next, "getc");
  if (!strikes(kRead, stream)) return next(stream);
  __fpurge(stream);  // the call must reach the descriptor
  int original = replace_descriptor(stream, open("/proc/self/mem", O_RDONLY));
  return restore_descriptor(stream, original, next(stream));
}

int putc(int byte, FILE* stream) {
  int (*next)(int, FILE*);
  NEXT(next, "putc");
  if (!strikes(kWrite, stream)) return next(byte, stream);
  int (*flush)(FILE*);
  NEXT(flush, "fflush");
  if (flush(stream) != 0 || setvbuf(stream, NULL, _IONBF, 0) != 0) abort();
  int original = replace_descriptor(stream, open("/dev/full", O_WRONLY));
  return restore_descriptor(stream, original, next(byte, stream));
}

int fseek(FILE* stream, long offset, int whence) {
  int (*next)(FILE*, long, int);
  NEXT(next, "fseek");
  if (!strikes(kSeek, stream)) return next(stream, offset, whence);
  // The write end of a pipe whose read end stays open: only the
  // repositioning fails, and bytes written after it would still be taken.
  int ends[2];
  if (pipe(ends) != 0) abort();
  int original = replace_descriptor(stream, ends[1]);
  return restore_descriptor(stream, original, next(stream, offset, whence));
}

int fflush(FILE* stream) {
  int (*next)(FILE*);
  NEXT(next, "fflush");
  if (!strikes(kFlush, stream)) return next(stream);
  int original = replace_descriptor(stream, open("/dev/full", O_WRONLY));
  return restore_descriptor(stream, original, next(stream));
}

int fclose(FILE* stream) {
  int (*next)(FILE*);
  NEXT(next, "fclose");
  if (strikes(kClose, stream)) close(fileno(stream));
  track(stream, NULL);
  return next(stream);
}

__attribute__((destructor)) static void report_counts(void) {
  const char* path = getenv("VARNEL_FAULT_COUNTS");
  if (path == NULL) return;
  char line[160];
  int length = 0;
  for (int kind = 0; kind < kKinds; ++kind)
    length += snprintf(line + length, sizeof line - (size_t)length, "%s%s %ld",
                       kind == 0 ? "" : " ", kNames[kind], calls[kind]);
  line[length++] = '\n';
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0 || write(fd, line, (size_t)length) != length) abort();
  close(fd);
}
