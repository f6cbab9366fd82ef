// Runs a command whose every write to standard output the kernel refuses with one error, by a
// filter of its system calls, for the failures that no file here gives (a disk over its quota):
//
//     refused_writes ERRNO COMMAND...
//
// Where the kernel takes no such filter it says so on standard error and ends with status 125.
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

// The low half of the first argument, where the descriptor stands.
constexpr unsigned first_argument =
    offsetof(seccomp_data, args[0]) + (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? 4 : 0);

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: refused_writes ERRNO COMMAND...\n", stderr);
    return 2;
  }
  const auto error = static_cast<unsigned>(std::atoi(argv[1]));
  // The command makes the calls of its own architecture alone, so a call's number tells write.
  sock_filter rules[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_write, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, first_argument),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, STDOUT_FILENO, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (error & SECCOMP_RET_DATA)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const sock_fprog filter{static_cast<unsigned short>(std::size(rules)), rules};
  // Without new privileges the filter needs no privilege of its own.
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
      prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0) {
    std::fprintf(stderr, "refused_writes: the kernel takes no filter of system calls: %s\n",
                 std::strerror(errno));
    return 125;
  }
  execvp(argv[2], argv + 2);
  std::fprintf(stderr, "refused_writes: %s: %s\n", argv[2], std::strerror(errno));
  return 127;
}
