// Runs commands in turn, round after round, so that each is measured side by side with the
// others under the same load. Every run reads its standard input from a file and writes its
// standard output through a pipe into `cat > /dev/null`. For each command it prints one line:
// name, median seconds from spawn to exit, median peak resident memory in KiB. The kernel
// counts the memory that a child shares with this program until its exec into the child's peak,
// so this program is best built static: then that floor is about what a static trivial program
// shows.
//
// Usage: timed_runs ROUNDS NAME INPUT PROGRAM [ARG...] [-- NAME INPUT PROGRAM [ARG...]]...
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

struct command {
  const char* name;
  const char* input;
  char** argv;
  double* seconds;
  double* kib;
};

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static void fail(const char* what) {
  perror(what);
  exit(1);
}

static pid_t spawn(char** argv, int in, int out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], &actions, NULL, argv, environ) != 0) fail(argv[0]);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

static void run_once(struct command* c, int round) {
  static char* cat[] = {"cat", NULL};
  // Every descriptor is close-on-exec; the children get theirs through dup2 alone.
  const int in = open(c->input, O_RDONLY | O_CLOEXEC);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  int pipe_ends[2];
  if (in < 0) fail(c->input);
  if (null < 0 || pipe2(pipe_ends, O_CLOEXEC) != 0) fail("pipe");
  const pid_t reader = spawn(cat, pipe_ends[0], null);
  const double start = now();
  const pid_t writer = spawn(c->argv, in, pipe_ends[1]);
  close(pipe_ends[1]);
  int status;
  struct rusage usage;
  if (wait4(writer, &status, 0, &usage) != writer) fail("wait4");
  const double end = now();
  close(pipe_ends[0]);
  close(in);
  close(null);
  int reader_status;
  waitpid(reader, &reader_status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "%s did not end with status 0\n", c->name);
    exit(1);
  }
  c->seconds[round] = end - start;
  c->kib[round] = (double)usage.ru_maxrss;
}

static int by_value(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

static double median(double* values, int n) {
  qsort(values, (size_t)n, sizeof *values, by_value);
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int main(int argc, char** argv) {
  if (argc < 5) {
    fprintf(stderr, "usage: %s ROUNDS NAME INPUT PROGRAM [ARG...] [-- ...]\n", argv[0]);
    return 2;
  }
  const int rounds = atoi(argv[1]);
  struct command commands[16];
  int count = 0;
  for (int i = 2; i < argc && count < 16; ++i) {
    if (i + 2 >= argc) {
      fprintf(stderr, "each command needs a name, an input and a program\n");
      return 2;
    }
    struct command* c = &commands[count++];
    c->name = argv[i++];
    c->input = argv[i++];
    c->argv = &argv[i];
    while (i < argc && strcmp(argv[i], "--") != 0) ++i;
    argv[i < argc ? i : argc] = NULL;
    c->seconds = calloc((size_t)rounds, sizeof(double));
    c->kib = calloc((size_t)rounds, sizeof(double));
  }
  for (int c = 0; c < count; ++c) run_once(&commands[c], 0);  // warm the page cache, unrecorded
  for (int round = 0; round < rounds; ++round) {
    for (int c = 0; c < count; ++c) run_once(&commands[c], round);
  }
  for (int c = 0; c < count; ++c) {
    printf("%s\t%.6f\t%.0f\n", commands[c].name, median(commands[c].seconds, rounds),
           median(commands[c].kib, rounds));
  }
  return 0;
}
