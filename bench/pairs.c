/* Runs programs in turn in one game directory: a round runs each of them once,
   every run on a fresh copy of progs.dat, the order turning from round to
   round, so that a change in the machine's load falls on all of them alike.
   For each program it prints the median of its wall times, the median of the
   ratios of its time to the last program's time in the same round, and the
   mean of its peak resident set sizes.

     bench_pairs ROUNDS GAME_DIR PROGS_DAT PROGRAM...

   PROGS_DAT is copied to GAME_DIR/progs.dat before every run, outside the
   time measured. Each program runs with PATH alone in its environment and its
   output on /dev/null, and must exit with status 0. Output, one line per
   program: "median_seconds median_ratio mean_kib". */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { kMaxPrograms = 4, kMaxRounds = 100000, kWarmup = 20 };

static double times[kMaxPrograms][kMaxRounds];
static double ratios[kMaxPrograms][kMaxRounds];
static unsigned char progs[1 << 20];

static void die(const char* what) {
  perror(what);
  exit(1);
}

static int by_value(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return x < y ? -1 : x > y;
}

static double median(double* values, int n) {
  qsort(values, n, sizeof *values, by_value);
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

/* Runs `program` once in the current directory; its wall time in seconds,
   and its peak resident set size in KiB in `kib`. */
static double run(const char* program, long* kib) {
  char* argv[] = {(char*)program, NULL};
  char* envp[] = {"PATH=/usr/bin:/bin", NULL};
  double start = now();
  pid_t pid = fork();
  if (pid < 0) die("fork");
  if (pid == 0) {
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    execve(program, argv, envp);
    _exit(127);
  }
  int status;
  struct rusage usage;
  if (wait4(pid, &status, 0, &usage) != pid) die("wait4");
  double elapsed = now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "bench_pairs: %s did not complete its run\n", program);
    exit(1);
  }
  *kib = usage.ru_maxrss;
  return elapsed;
}

int main(int argc, char** argv) {
  if (argc < 5 || argc - 4 > kMaxPrograms) {
    fprintf(stderr, "usage: bench_pairs ROUNDS GAME_DIR PROGS_DAT PROGRAM...\n");
    return 2;
  }
  int rounds = atoi(argv[1]), programs = argc - 4;
  if (rounds < 1 || rounds > kMaxRounds) die("ROUNDS");
  FILE* source = fopen(argv[3], "rb");
  if (source == NULL) die(argv[3]);
  size_t size = fread(progs, 1, sizeof progs, source);
  fclose(source);
  if (chdir(argv[2]) != 0) die(argv[2]);

  long kib_sum[kMaxPrograms] = {0};
  for (int round = -kWarmup; round < rounds; ++round) {
    double t[kMaxPrograms];
    for (int k = 0; k < programs; ++k) {
      int p = (k + (round + kWarmup)) % programs; /* each program first in turn */
      FILE* copy = fopen("progs.dat", "wb");
      if (copy == NULL || fwrite(progs, 1, size, copy) != size || fclose(copy) != 0)
        die("progs.dat");
      long kib;
      t[p] = run(argv[4 + p], &kib);
      if (round >= 0) kib_sum[p] += kib;
    }
    if (round < 0) continue;
    for (int p = 0; p < programs; ++p) {
      times[p][round] = t[p];
      ratios[p][round] = t[p] / t[programs - 1];
    }
  }
  for (int p = 0; p < programs; ++p)
    printf("%.9f %.4f %.0f\n", median(times[p], rounds), median(ratios[p], rounds),
           (double)kib_sum[p] / rounds);
  return 0;
}
