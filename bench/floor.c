/* The floor: exactly the I/O of a completed varnel run and nothing else,
   the yardstick that bench/run measures varnel against. */
#include <stdio.h>

enum { kLoadBound = 16384 };

static unsigned char program[kLoadBound];
static unsigned char settings[kLoadBound];

/* Opens `path` for update, prints its reading line and reads it in one block
   up to the bound, as varnel loads both files. */
static FILE* load(const char* path, unsigned char* buffer, size_t* count) {
  FILE* stream = fopen(path, "r+b");
  if (stream == NULL) return NULL;
  printf("Reading %s...\n", path);
  *count = fread(buffer, 1, kLoadBound, stream);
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
  fwrite(program, 1, program_count, progs);
  fclose(progs);
  fputs("Done.\n", stdout);
  return 0;
}
