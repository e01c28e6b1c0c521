/* The floor: exactly the I/O of a completed varnel run and nothing else,
   the yardstick that bench/run measures varnel against. */
#include <stdio.h>

enum { kLoadBound = 16384 };

static unsigned char program[kLoadBound];
static unsigned char settings[kLoadBound];

/* Opens `path` for update, prints its reading line and reads it byte by byte
   up to the bound, as varnel loads both files. */
static FILE* load(const char* path, unsigned char* buffer, size_t* count) {
  FILE* stream = fopen(path, "r+b");
  if (stream == NULL) return NULL;
  printf("Reading %s...\n", path);
  size_t n = 0;
  int byte;
  while (n < kLoadBound && (byte = getc(stream)) != EOF) buffer[n++] = (unsigned char)byte;
  *count = n;
  return stream;
}

int main(void) {
  size_t program_count, settings_count;
  fputs("*** Running varnel ***\n", stdout);
  FILE* progs = load("progs.dat", program, &program_count);
  if (progs == NULL) return 1;
  FILE* user = load("userdefs.cfg", settings, &settings_count);
  if (user == NULL) return 1;
  fclose(user);
  fputs("Writing progs.dat...\n", stdout);
  fseek(progs, 0, SEEK_SET);
  for (size_t i = 0; i < program_count; ++i) putc(program[i], progs);
  fclose(progs);
  fputs("Done.\n", stdout);
  return 0;
}
